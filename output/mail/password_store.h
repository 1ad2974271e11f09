// Where the e-mail password is kept between uses: only the system's key store. Nothing else in
// the program stores a password; when the store cannot keep it, the password is asked again.
#ifndef TOLVAR_OUTPUT_MAIL_PASSWORD_STORE_H_
#define TOLVAR_OUTPUT_MAIL_PASSWORD_STORE_H_

#include <QString>

namespace tolvar {

// The key under which a mail account's password is kept: server, port and login, so that a
// password is never offered to another server or for another login.
inline QString SmtpPasswordKey(const QString& login, const QString& host, int port) {
  return QStringLiteral("smtp:%1@%2:%3").arg(login, host.trimmed()).arg(port);
}

class PasswordStore {
 public:
  enum class Status {
    kFound,
    kNotFound,
    kUnavailable,  // no key store on this system, or it refused
  };

  virtual ~PasswordStore() = default;

  struct Entry {
    Status status = Status::kNotFound;
    QString password;  // only with kFound
  };

  virtual Entry Read(const QString& key) = 0;
  // False when the store could not keep it.
  virtual bool Write(const QString& key, const QString& password) = 0;
  virtual void Remove(const QString& key) = 0;
};

}  // namespace tolvar

#endif  // TOLVAR_OUTPUT_MAIL_PASSWORD_STORE_H_
