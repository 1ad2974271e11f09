// A fresh folder for one test, removed with everything in it at the end, and whole-file reads.
#ifndef TOLVAR_TESTS_CORE_TEMP_DIR_H_
#define TOLVAR_TESTS_CORE_TEMP_DIR_H_

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <string_view>

namespace tolvar::test {

class TempDir {
 public:
  TempDir() {
    // create_directory fails on a name already taken: draw again (portable stand-in for mkdtemp).
    std::random_device seed;
    std::mt19937_64 random(seed());
    const std::filesystem::path base = std::filesystem::temp_directory_path();
    do {
      path_ = base / ("tolvar-test-" + std::to_string(random() % 1000000000000u));
    } while (!std::filesystem::create_directory(path_));
  }
  ~TempDir() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& path() const { return path_; }

  std::filesystem::path Write(std::string_view name, std::string_view content) const {
    const auto file = path_ / name;
    std::ofstream(file, std::ios::binary) << content;
    return file;
  }

 private:
  std::filesystem::path path_;
};

// The file's octets; empty when it cannot be read.
inline std::string FileBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::string octets;
  octets.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return octets;
}

}  // namespace tolvar::test

#endif  // TOLVAR_TESTS_CORE_TEMP_DIR_H_
