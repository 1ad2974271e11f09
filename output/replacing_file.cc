/*
 * Wraps the core FileReplacement, which throws tolvar::Error, in calls that return false and fill
 * an optional Turkish QString instead. A ReplacingFile is used in two steps: create makes the
 * temporary file and closes it so that another library can write it by name through temporaryPath,
 * then commit renames it over the target. WriteReplacing performs the whole replacement for
 * content already held in memory.
 */
#include "output/replacing_file.h"

#include <QDir>

#include "core/error.h"
#include "output/unicode_text.h"

namespace tolvar {

QString DisplayPath(const std::filesystem::path& path) {
  return QDir::toNativeSeparators(QString::fromStdU16String(path.u16string()));
}

QString CannotWriteMessage(const std::filesystem::path& target, const QString& reason) {
  return QStringLiteral("“%1” dosyası yazılamadı: %2").arg(DisplayPath(target), reason);
}

ReplacingFile::ReplacingFile(std::filesystem::path target) : target_(std::move(target)) {}

ReplacingFile::~ReplacingFile() = default;

bool ReplacingFile::create(QString* error) {
  try {
    replacement_ = std::make_unique<FileReplacement>(target_);
    // The libraries that use this write the file by its name.
    replacement_->CloseForWriter();
  } catch (const Error& e) {
    // Reset so that temporaryPath returns an empty path after a failed create.
    replacement_.reset();
    if (error) *error = FromCp1254(e.what());
    return false;
  }
  return true;
}

const std::filesystem::path& ReplacingFile::temporaryPath() const {
  // A static empty path, because the function returns a reference that must stay valid when no
  // replacement exists.
  static const std::filesystem::path none;
  return replacement_ ? replacement_->temporaryPath() : none;
}

bool ReplacingFile::commit(QString* error) {
  try {
    // A commit without a successful create turns into an ordinary false return with a message.
    if (!replacement_) throw Error(ErrorKind::kIoError, "no file");
    replacement_->Commit();
  } catch (const Error& e) {
    if (error) *error = FromCp1254(e.what());
    return false;
  }
  return true;
}

bool WriteReplacing(const std::filesystem::path& target, const QByteArray& content,
                    QString* error) {
  try {
    // The view covers exactly content.size() bytes, so embedded zero bytes are written too.
    ReplaceFileContent(target, std::string_view(content.constData(),
                                                static_cast<std::size_t>(content.size())));
  } catch (const Error& e) {
    if (error) *error = FromCp1254(e.what());
    return false;
  }
  return true;
}

}  // namespace tolvar
