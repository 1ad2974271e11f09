/*
 * Reads a whole file into a string through a C stdio handle, turning open and read failures into
 * FileError values that name the path and the reason. PathText renders a path in Windows-1254 for
 * those messages.
 */
#include "core/text_file.h"

#include <cerrno>
#include <cstdio>
#include <memory>
#include <new>
#include <system_error>

#include "core/cp1254.h"
#include "core/file_error.h"

namespace tolvar {

std::string PathText(const std::filesystem::path& path) {
#ifdef _WIN32
  return Utf8ToCp1254(path.u8string());
#else
  return Utf8ToCp1254(path.string());
#endif
}

std::FILE* OpenForReading(const std::filesystem::path& path) {
  std::error_code ignored;
  // Checked before fopen so that a folder is reported as kIsFolder; if the check itself fails, its
  // error is ignored and fopen decides.
  if (std::filesystem::is_directory(path, ignored)) {
    throw FileError(FileAction::kOpen, path, ErrorKind::kIsFolder);
  }
  // Cleared so that the errno passed on below is the one this fopen set.
  errno = 0;
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) throw FileErrorFromErrno(FileAction::kOpen, path, errno);
  return file;
}

std::string ReadWholeFile(const std::filesystem::path& path) {
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(OpenForReading(path), &std::fclose);
  std::string content;
  char buffer[1 << 16];
  std::size_t n;
  try {
    while ((n = std::fread(buffer, 1, sizeof buffer, file.get())) > 0) content.append(buffer, n);
  } catch (const std::bad_alloc&) {
    throw FileError(FileAction::kRead, path, ErrorKind::kOutOfMemory);
  } catch (const std::length_error&) {
    throw FileError(FileAction::kRead, path, ErrorKind::kOutOfMemory);
  }
  // fread returns 0 both at end of file and on error, and ferror tells the two apart; the
  // unique_ptr closes the file on every path.
  if (std::ferror(file.get())) throw FileErrorFromErrno(FileAction::kRead, path, errno);
  return content;
}

}  // namespace tolvar
