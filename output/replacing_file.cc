#include "output/replacing_file.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>

#include <system_error>

namespace tolvar {

QString DisplayPath(const std::filesystem::path& path) {
  return QDir::toNativeSeparators(QString::fromStdU16String(path.u16string()));
}

QString CannotWriteMessage(const std::filesystem::path& target, const QString& reason) {
  return QStringLiteral("“%1” dosyası yazılamadı: %2").arg(DisplayPath(target), reason);
}

ReplacingFile::ReplacingFile(std::filesystem::path target) : target_(std::move(target)) {}

ReplacingFile::~ReplacingFile() {
  if (!committed_ && !temporary_.empty()) {
    std::error_code ignored;
    std::filesystem::remove(temporary_, ignored);
  }
}

bool ReplacingFile::create(QString* error) {
  const std::filesystem::path folder =
      target_.has_parent_path() ? target_.parent_path() : std::filesystem::path(".");
  // A hidden sibling with a random part; QIODevice::NewOnly never reuses an existing file.
  for (int attempt = 0; attempt < 16; ++attempt) {
    const QString name = QStringLiteral(".%1.%2.tmp")
                             .arg(QString::fromStdU16String(target_.filename().u16string()))
                             .arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0'));
    const std::filesystem::path candidate = folder / name.toStdU16String();
    QFile file(QString::fromStdU16String(candidate.u16string()));
    if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
      temporary_ = candidate;
      return true;
    }
    if (file.exists()) continue;  // a name taken by chance: draw another
    if (error) *error = CannotWriteMessage(target_, file.errorString());
    return false;
  }
  if (error) *error = CannotWriteMessage(target_, QStringLiteral("geçici dosya oluşturulamadı"));
  return false;
}

bool ReplacingFile::commit(QString* error) {
  std::error_code code;
  std::filesystem::rename(temporary_, target_, code);
  if (code) {
    if (error) *error = CannotWriteMessage(target_, QString::fromLocal8Bit(code.message()));
    return false;
  }
  committed_ = true;
  return true;
}

bool WriteReplacing(const std::filesystem::path& target, const QByteArray& content,
                    QString* error) {
  ReplacingFile replacing(target);
  if (!replacing.create(error)) return false;
  QFile file(QString::fromStdU16String(replacing.temporaryPath().u16string()));
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
    if (error) *error = CannotWriteMessage(target, file.errorString());
    return false;
  }
  if (file.write(content) != content.size() || !file.flush()) {
    if (error) *error = CannotWriteMessage(target, file.errorString());
    return false;
  }
  file.close();
  if (file.error() != QFileDevice::NoError) {
    if (error) *error = CannotWriteMessage(target, file.errorString());
    return false;
  }
  return replacing.commit(error);
}

}  // namespace tolvar
