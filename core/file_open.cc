/*
 * Opens files and converts paths to and from UTF-8 text; on Windows the mode is widened and the
 * wide-character open is used, and Windows-1254 names become a path only by way of UTF-8.
 */
#include "core/file_open.h"

#ifdef _WIN32
#include <cwchar>
#endif

#include "core/cp1254.h"

namespace tolvar {

UniqueFile OpenFile(const std::filesystem::path& path, const char* mode) {
#ifdef _WIN32
  // The mode is ASCII: widen it octet by octet.
  std::wstring wideMode;
  for (const char* c = mode; *c != '\0'; ++c) wideMode.push_back(static_cast<wchar_t>(*c));
  return UniqueFile(_wfopen(path.c_str(), wideMode.c_str()));
#else
  return UniqueFile(std::fopen(path.c_str(), mode));
#endif
}

std::string PathToUtf8(const std::filesystem::path& path) {
  const std::u8string text = path.u8string();
  // Copies the char8_t units one for one into a plain string, with no code-page conversion.
  return std::string(text.begin(), text.end());
}

std::filesystem::path PathFromUtf8(std::string_view utf8) {
  return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

std::filesystem::path PathFromCp1254(std::string_view cp1254) {
  return PathFromUtf8(Cp1254ToUtf8(cp1254));
}

}  // namespace tolvar
