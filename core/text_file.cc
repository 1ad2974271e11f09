#include "core/text_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

#include "core/cp1254.h"
#include "core/error.h"

namespace tolvar {

std::string PathText(const std::filesystem::path& path) {
#ifdef _WIN32
  return Utf8ToCp1254(path.u8string());
#else
  return Utf8ToCp1254(path.string());
#endif
}

std::FILE* OpenForReading(const std::filesystem::path& path) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) {
    throw Error("Cannot open file \"" + PathText(path) + "\". " + std::strerror(errno));
  }
  return file;
}

std::string ReadWholeFile(const std::filesystem::path& path) {
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(OpenForReading(path), &std::fclose);
  std::string content;
  char buffer[1 << 16];
  std::size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, file.get())) > 0) content.append(buffer, n);
  if (std::ferror(file.get())) {
    throw Error("Read error in file \"" + PathText(path) + "\". " + std::strerror(errno));
  }
  return content;
}

}  // namespace tolvar
