// Opening files named by std::filesystem::path, and paths as UTF-8 text.
//
// Windows names files in UTF-16. Its narrow C functions (fopen and every library built on it)
// read names in the ANSI code page, which cannot name every folder: a folder called
// "Çıkış Şubesi" is out of reach where the code page is not Turkish. So every file the program
// opens goes through OpenFile, which uses the wide API there.
#ifndef TOLVAR_CORE_FILE_OPEN_H_
#define TOLVAR_CORE_FILE_OPEN_H_

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace tolvar {

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};
using UniqueFile = std::unique_ptr<std::FILE, FileCloser>;

// Opens the file with an fopen mode ("rb", "wb", ...): _wfopen on Windows, fopen elsewhere.
// Null when the file cannot be opened, with errno telling why.
UniqueFile OpenFile(const std::filesystem::path& path, const char* mode);

// The path as UTF-8 text, and a path from UTF-8 text (never through the ANSI code page).
std::string PathToUtf8(const std::filesystem::path& path);
std::filesystem::path PathFromUtf8(std::string_view utf8);
// A path from Windows-1254 text (a name of the core's, such as a warehouse's), through UTF-8.
std::filesystem::path PathFromCp1254(std::string_view cp1254);

}  // namespace tolvar

#endif  // TOLVAR_CORE_FILE_OPEN_H_
