#include "core/text_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "core/cp1254.h"
#include "core/error.h"
#include "core/file_open.h"

namespace tolvar {

std::string PathText(const std::filesystem::path& path) {
  return Utf8ToCp1254(PathToUtf8(path));
}

std::string ReadWholeFile(const std::filesystem::path& path) {
  const UniqueFile file = OpenFile(path, "rb");
  if (!file) {
    throw Error("Cannot open file \"" + PathText(path) + "\". " + std::strerror(errno));
  }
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
