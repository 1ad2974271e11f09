#include "output/mail/keychain_password_store.h"

#include <qt6keychain/keychain.h>

#include <QEventLoop>
#include <QTimer>

namespace tolvar {
namespace {

// Runs a key store job to its end. A store that does not answer within 10 s counts as absent
// (a Secret Service that waits for an unlock prompt nobody sees, for instance).
bool Run(QKeychain::Job& job) {
  job.setAutoDelete(false);
  job.setInsecureFallback(false);
  QEventLoop loop;
  bool finished = false;
  QObject::connect(&job, &QKeychain::Job::finished, &loop, [&] {
    finished = true;
    loop.quit();
  });
  QTimer::singleShot(10000, &loop, &QEventLoop::quit);
  job.start();
  if (!finished) loop.exec(QEventLoop::ExcludeUserInputEvents);
  return finished;
}

}  // namespace

PasswordStore::Entry KeychainPasswordStore::Read(const QString& key) {
  QKeychain::ReadPasswordJob job(service_);
  job.setKey(key);
  if (!Run(job)) return {Status::kUnavailable, QString()};
  if (job.error() == QKeychain::EntryNotFound) return {Status::kNotFound, QString()};
  if (job.error() != QKeychain::NoError) return {Status::kUnavailable, QString()};
  return {Status::kFound, job.textData()};
}

bool KeychainPasswordStore::Write(const QString& key, const QString& password) {
  QKeychain::WritePasswordJob job(service_);
  job.setKey(key);
  job.setTextData(password);
  return Run(job) && job.error() == QKeychain::NoError;
}

void KeychainPasswordStore::Remove(const QString& key) {
  QKeychain::DeletePasswordJob job(service_);
  job.setKey(key);
  Run(job);
}

}  // namespace tolvar
