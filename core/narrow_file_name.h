// A `const char*` name for libraries that open files only by narrow name (FreeXL).
#ifndef TOLVAR_CORE_NARROW_FILE_NAME_H_
#define TOLVAR_CORE_NARROW_FILE_NAME_H_

#include <filesystem>
#include <string>

namespace tolvar {

// A narrow name under which fopen opens the given existing file. Elsewhere than on Windows it
// is the path's own octets. On Windows narrow names are read in the ANSI code page, so it is,
// in this order: the path in that code page when it converts without loss; the file's short
// (8.3) name when that converts; otherwise a copy of the file in the temporary folder under a
// plain ASCII name, deleted again with this object.
//
// Throws the file's open error (core/file_error.h) when no such name can be made: the copy
// fails, most often because the file does not exist.
class NarrowFileName {
 public:
  explicit NarrowFileName(const std::filesystem::path& path);
  // Always through a temporary copy; the last resort above, on every platform (for tests).
  static NarrowFileName ByCopy(const std::filesystem::path& path);
  ~NarrowFileName();
  NarrowFileName(NarrowFileName&& other) noexcept;
  NarrowFileName(const NarrowFileName&) = delete;
  NarrowFileName& operator=(const NarrowFileName&) = delete;
  NarrowFileName& operator=(NarrowFileName&&) = delete;

  const char* c_str() const { return name_.c_str(); }
  // Whether the name is that of a temporary copy.
  bool IsCopy() const { return !copy_.empty(); }

 private:
  NarrowFileName() = default;
  void CopyToTemporaryFolder(const std::filesystem::path& path);

  std::string name_;
  std::filesystem::path copy_;
};

}  // namespace tolvar

#endif  // TOLVAR_CORE_NARROW_FILE_NAME_H_
