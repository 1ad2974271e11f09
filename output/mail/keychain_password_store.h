// PasswordStore over QtKeychain: the Windows credential store, the macOS keychain, or the
// Secret Service on Linux. No insecure fallback: without a key store nothing is kept.
#ifndef TOLVAR_OUTPUT_MAIL_KEYCHAIN_PASSWORD_STORE_H_
#define TOLVAR_OUTPUT_MAIL_KEYCHAIN_PASSWORD_STORE_H_

#include "output/mail/password_store.h"

namespace tolvar {

class KeychainPasswordStore : public PasswordStore {
 public:
  explicit KeychainPasswordStore(QString service = QStringLiteral("Tolvar"))
      : service_(std::move(service)) {}

  Entry Read(const QString& key) override;
  bool Write(const QString& key, const QString& password) override;
  void Remove(const QString& key) override;

 private:
  QString service_;
};

}  // namespace tolvar

#endif  // TOLVAR_OUTPUT_MAIL_KEYCHAIN_PASSWORD_STORE_H_
