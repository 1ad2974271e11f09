// Whole-file reading for the core's text files (stock-loss lists, reference lists).
#ifndef TOLVAR_CORE_TEXT_FILE_H_
#define TOLVAR_CORE_TEXT_FILE_H_

#include <cstdio>
#include <filesystem>
#include <string>

namespace tolvar {

// The file's octets. Throws tolvar::Error `Cannot open file "<path>". <reason>` when the file
// cannot be opened, and a read error naming the file when reading fails.
std::string ReadWholeFile(const std::filesystem::path& path);

// Opens the file for reading in binary mode. Throws tolvar::Error
// `Cannot open file "<path>". <reason>` when it cannot be opened. The caller closes it.
std::FILE* OpenForReading(const std::filesystem::path& path);

// The path as Windows-1254 text, for messages.
std::string PathText(const std::filesystem::path& path);

}  // namespace tolvar

#endif  // TOLVAR_CORE_TEXT_FILE_H_
