// The one way the program creates or replaces a file, so that a file is never left half
// written and nothing is written where it should not be:
//  - the content goes to a new temporary file in the target's folder, made for this write alone;
//  - every write, the flush and the close are checked (a full disk is an error, never a
//    truncated file reported as saved);
//  - Commit() renames the temporary file over the target, which is replaced whole or not at
//    all; until then, and whenever anything fails, an earlier file of that name stays as it was
//    and the temporary file goes (the destructor removes it unless committed);
//  - the new file keeps the permissions of the file it replaces (a 0600 file stays 0600);
//  - a symbolic link at the target's name is replaced by the file itself: nothing is ever
//    written through it into the file it points to;
//  - a write-protected target (no write permission for anyone, or Windows' read-only mark) is
//    refused, and so is a folder in the target's place.
// Errors are tolvar::Error with Turkish messages naming the target (core/file_error.h).
//
//   FileReplacement out(path);
//   out.Write(bytes.data(), bytes.size());   // or fprintf(out.file(), ...) and Check()
//   out.Commit();
//
// A library that writes by file name writes to temporaryPath() after CloseForWriter(); a
// library that takes a FILE* writes to file() and the caller calls Check() afterwards.
#ifndef TOLVAR_CORE_FILE_REPLACEMENT_H_
#define TOLVAR_CORE_FILE_REPLACEMENT_H_

#include <cstddef>
#include <cstdio>
#include <filesystem>
#include <string_view>
#include <vector>

namespace tolvar {

class FileReplacement {
 public:
  // Checks the target and creates the temporary file beside it. Throws tolvar::Error: kIsFolder
  // for a folder in the target's place, kAccessDenied for a write-protected target or a
  // folder that may not be written, kFileNotFound for a missing folder, and so on.
  explicit FileReplacement(std::filesystem::path target);
  // Removes the temporary file unless committed.
  ~FileReplacement();
  FileReplacement(const FileReplacement&) = delete;
  FileReplacement& operator=(const FileReplacement&) = delete;

  const std::filesystem::path& target() const { return target_; }
  const std::filesystem::path& temporaryPath() const { return temporary_; }

  // The open temporary file (binary); null after CloseForWriter().
  std::FILE* file() const { return file_; }

  // Writes and checks; throws tolvar::Error (kDiskFull, kIoError, ...) naming the target.
  void Write(const void* data, std::size_t size);
  void Write(std::string_view text) { Write(text.data(), text.size()); }
  // Throws when a write to file() by someone else has failed.
  void Check();

  // Closes the temporary file, checking the flush and the close, so that a library can write
  // it by name. Throws as Write().
  void CloseForWriter();

  // Flushes and closes the file (when still open), gives it the replaced file's permissions
  // and renames it over the target (or, inside a FileReplacementGroup, hands it to the group).
  // Throws tolvar::Error; the target is then as it was.
  void Commit();

 private:
  [[noreturn]] void Fail(int errnoValue, bool replacing);

  std::filesystem::path target_;
  std::filesystem::path temporary_;
  std::FILE* file_ = nullptr;
  bool keepPermissions_ = false;
  std::filesystem::perms permissions_ = std::filesystem::perms::none;
  bool committed_ = false;
};

// Writes `content` as the whole new content of `target` through a FileReplacement.
void ReplaceFileContent(const std::filesystem::path& target, std::string_view content);

// Several files that go into place together or not at all, such as the files of one output
// folder. While a group lives, every FileReplacement committed on this thread is finished and
// checked but kept under its temporary name; CommitAll() then renames them all into place.
// A group destroyed without CommitAll() (an error, a stop) removes every temporary file it
// holds, so the folder stays as it was.
class FileReplacementGroup {
 public:
  FileReplacementGroup();
  ~FileReplacementGroup();
  FileReplacementGroup(const FileReplacementGroup&) = delete;
  FileReplacementGroup& operator=(const FileReplacementGroup&) = delete;

  // Renames every finished file over its target, in the order they were committed. Throws
  // tolvar::Error when one cannot be put in place; the ones not yet renamed are removed.
  void CommitAll();

 private:
  friend class FileReplacement;
  struct Pending {
    std::filesystem::path temporary;
    std::filesystem::path target;
  };
  std::vector<Pending> pending_;
  FileReplacementGroup* outer_;
};

}  // namespace tolvar

#endif  // TOLVAR_CORE_FILE_REPLACEMENT_H_
