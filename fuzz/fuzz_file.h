// A scratch file for fuzz targets that need their input as a file: one per process, rewritten
// on every run, under /dev/shm where that exists so that no disk is worn.
#ifndef TOLVAR_FUZZ_FUZZ_FILE_H_
#define TOLVAR_FUZZ_FUZZ_FILE_H_

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

namespace tolvar::fuzz {

inline const std::filesystem::path& ScratchFolder() {
  static const std::filesystem::path folder = [] {
    const std::filesystem::path base =
        std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : std::filesystem::temp_directory_path();
    std::string pattern = (base / "tolvar-fuzz-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) std::abort();
    std::atexit([] {
      std::error_code ignored;
      std::filesystem::remove_all(ScratchFolder(), ignored);
    });
    return std::filesystem::path(pattern);
  }();
  return folder;
}

inline std::filesystem::path WriteScratch(std::string_view name, std::string_view content) {
  const std::filesystem::path file = ScratchFolder() / name;
  std::FILE* out = std::fopen(file.c_str(), "wb");
  if (out == nullptr) std::abort();
  if (!content.empty() && std::fwrite(content.data(), 1, content.size(), out) != content.size()) {
    std::abort();
  }
  std::fclose(out);
  return file;
}

}  // namespace tolvar::fuzz

#endif  // TOLVAR_FUZZ_FUZZ_FILE_H_
