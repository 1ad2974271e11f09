// Where the e-mail password is kept between uses: only the system's key store. Nothing else in
// the program stores a password; when the store cannot keep it, the password is asked again.
#ifndef TOLVAR_UI_PASSWORD_STORE_H_
#define TOLVAR_UI_PASSWORD_STORE_H_

#include <QString>

namespace tolvar {

class PasswordStore {
 public:
  enum class Status {
    kFound,
    kNotFound,
    kUnavailable,  // no key store on this system, or it refused
  };

  virtual ~PasswordStore() = default;

  virtual Status read(const QString& key, QString* password) = 0;
  // False when the store could not keep it.
  virtual bool write(const QString& key, const QString& password) = 0;
  virtual void remove(const QString& key) = 0;
};

}  // namespace tolvar

#endif  // TOLVAR_UI_PASSWORD_STORE_H_
