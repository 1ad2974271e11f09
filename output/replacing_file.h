// Creating or replacing a file without ever leaving it half written: the content goes to a new
// file in the target's folder, which is renamed over the target only once it is complete. When
// anything fails, the temporary file is removed and an existing target stays as it was.
#ifndef TOLVAR_OUTPUT_REPLACING_FILE_H_
#define TOLVAR_OUTPUT_REPLACING_FILE_H_

#include <QByteArray>
#include <QString>

#include <filesystem>

namespace tolvar {

class ReplacingFile {
 public:
  explicit ReplacingFile(std::filesystem::path target);
  ~ReplacingFile();  // removes the temporary file unless it was committed
  ReplacingFile(const ReplacingFile&) = delete;
  ReplacingFile& operator=(const ReplacingFile&) = delete;

  // Creates the empty temporary file beside the target. On failure returns false and sets
  // `error` to a Turkish message naming the target.
  bool create(QString* error);
  const std::filesystem::path& temporaryPath() const { return temporary_; }

  // Renames the temporary file over the target.
  bool commit(QString* error);

 private:
  std::filesystem::path target_;
  std::filesystem::path temporary_;
  bool committed_ = false;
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
