// Creating or replacing a file as core/file_replacement.h does (a temporary file beside the
// target renamed over it when complete; permissions kept, links replaced as links,
// write-protected files refused), for writers that report errors as Turkish QStrings.
#ifndef TOLVAR_OUTPUT_REPLACING_FILE_H_
#define TOLVAR_OUTPUT_REPLACING_FILE_H_

#include <QByteArray>
#include <QString>

#include <filesystem>
#include <memory>

#include "core/file_replacement.h"

namespace tolvar {

class ReplacingFile {
 public:
  explicit ReplacingFile(std::filesystem::path target);
  ~ReplacingFile();  // removes the temporary file unless it was committed
  ReplacingFile(const ReplacingFile&) = delete;
  ReplacingFile& operator=(const ReplacingFile&) = delete;

  // Creates the empty temporary file beside the target, for a library to write by its name.
  // On failure returns false and sets `error` to a Turkish message naming the target.
  bool create(QString* error);
  const std::filesystem::path& temporaryPath() const;

  // Renames the temporary file over the target.
  bool commit(QString* error);

 private:
  std::filesystem::path target_;
  std::unique_ptr<FileReplacement> replacement_;
};

// Writes `content` as the whole new content of `target`, through a ReplacingFile.
bool WriteReplacing(const std::filesystem::path& target, const QByteArray& content,
                    QString* error);

// "“/yol/dosya.csv” dosyası yazılamadı: <reason>".
QString CannotWriteMessage(const std::filesystem::path& target, const QString& reason);

// A path as the user reads it.
QString DisplayPath(const std::filesystem::path& path);

}  // namespace tolvar

#endif  // TOLVAR_OUTPUT_REPLACING_FILE_H_
