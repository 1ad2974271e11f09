// Whole-file reading for the core's text files (stock-loss lists, reference lists).
#ifndef TOLVAR_CORE_TEXT_FILE_H_
#define TOLVAR_CORE_TEXT_FILE_H_

#include <cstdio>
#include <filesystem>
#include <string>

namespace tolvar {

// The file's octets. Throws tolvar::Error (core/file_error.h) naming the file and the reason
// when it cannot be opened or read: kFileNotFound, kAccessDenied, kIsFolder, kIoError, and
// kOutOfMemory when the file does not fit into memory.
std::string ReadWholeFile(const std::filesystem::path& path);

// Opens the file for reading in binary mode; the caller closes it. Throws tolvar::Error as
// ReadWholeFile() does when the file cannot be opened.
std::FILE* OpenForReading(const std::filesystem::path& path);

// The path as Windows-1254 text, for messages.
std::string PathText(const std::filesystem::path& path);

}  // namespace tolvar

#endif  // TOLVAR_CORE_TEXT_FILE_H_
