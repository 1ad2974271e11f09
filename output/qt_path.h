// File paths between std::filesystem and Qt, without passing through narrow strings.
#ifndef TOLVAR_OUTPUT_QT_PATH_H_
#define TOLVAR_OUTPUT_QT_PATH_H_

#include <QString>

#include <filesystem>

namespace tolvar {

inline QString PathToQString(const std::filesystem::path& path) {
  return QString::fromStdU16String(path.u16string());
}

inline std::filesystem::path QStringToPath(const QString& path) {
  return std::filesystem::path(path.toStdU16String());
}

}  // namespace tolvar

#endif  // TOLVAR_OUTPUT_QT_PATH_H_
