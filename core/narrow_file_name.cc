/*
 * Makes a narrow name by which a byte-based open call reaches an existing file. On Windows,
 * NarrowName first tries the path converted to the ANSI code page with no best-fit substitution,
 * then the file's short name converted the same way; elsewhere it uses the path's own string. When
 * neither works, CopyToTemporaryFolder copies the file into the temporary folder under a name
 * built from the process id and a counter. The object owns that copy: the destructor deletes it,
 * and the move constructor takes it over and clears the source so that only one object removes it.
 */
#include "core/narrow_file_name.h"

#include <algorithm>
#include <atomic>
#include <optional>
#include <string_view>
#include <system_error>

#include "core/file_error.h"
#include "core/file_open.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <unistd.h>
#endif

namespace tolvar {
namespace {

#ifdef _WIN32
// The wide name in the ANSI code page, or nothing when some character has no place there
// (best-fit look-alikes would name another file).
std::optional<std::string> InAnsiCodePage(const std::wstring& wide) {
  // An empty name returns at once, so it never reaches the size check below, which treats a result
  // of 0 as failure.
  if (wide.empty()) return std::string();
  const int length = static_cast<int>(wide.size());
  const UINT codePage = GetACP();
  // A UTF-8 code page takes every name; it refuses the best-fit flag and the default-char check.
  const DWORD flags = codePage == CP_UTF8 ? 0 : WC_NO_BEST_FIT_CHARS;
  BOOL usedDefault = FALSE;
  BOOL* check = codePage == CP_UTF8 ? nullptr : &usedDefault;
  // This first call only measures. The length is given explicitly, so no terminating null is
  // counted and size is the byte count of the name alone.
  const int size = WideCharToMultiByte(codePage, flags, wide.data(), length, nullptr, 0, nullptr, check);
  if (size <= 0 || usedDefault) return std::nullopt;
  std::string narrow(static_cast<std::size_t>(size), '\0');
  WideCharToMultiByte(codePage, flags, wide.data(), length, narrow.data(), size, nullptr, check);
  // The second call sets usedDefault again when it does the real conversion, so the loss check is
  // repeated on the bytes that are actually kept.
  if (usedDefault) return std::nullopt;
  return narrow;
}

std::optional<std::string> ShortName(const std::wstring& wide) {
  // With no buffer, the call returns the size needed including the terminating null. A result of 0
  // means the system could not give a short name for the path.
  const DWORD size = GetShortPathNameW(wide.c_str(), nullptr, 0);
  if (size == 0) return std::nullopt;
  std::wstring shortName(size, L'\0');
  const DWORD written = GetShortPathNameW(wide.c_str(), shortName.data(), size);
  // On success the count excludes the null and is below size; a larger count means the name grew
  // between the two calls.
  if (written == 0 || written >= size) return std::nullopt;
  shortName.resize(written);
  return InAnsiCodePage(shortName);
}

// A narrow name for a folder or file that exists: its own or its short one.
std::optional<std::string> NarrowName(const std::filesystem::path& path) {
  if (auto ansi = InAnsiCodePage(path.native())) return ansi;
  return ShortName(path.native());
}
#else
std::optional<std::string> NarrowName(const std::filesystem::path& path) { return path.string(); }
#endif

int ProcessId() {
#ifdef _WIN32
  return static_cast<int>(GetCurrentProcessId());
#else
  return static_cast<int>(::getpid());
#endif
}

// Shared by every thread; fetch_add gives each copy in this process its own number, and with the
// process id this keeps live copies from sharing a name.
std::atomic<int> copyCounter{0};

}  // namespace

NarrowFileName::NarrowFileName(const std::filesystem::path& path) {
  if (auto name = NarrowName(path)) {
    name_ = std::move(*name);
    return;
  }
  CopyToTemporaryFolder(path);
}

NarrowFileName NarrowFileName::ByCopy(const std::filesystem::path& path) {
  NarrowFileName name;
  name.CopyToTemporaryFolder(path);
  return name;
}

NarrowFileName::NarrowFileName(NarrowFileName&& other) noexcept
    : name_(std::move(other.name_)), copy_(std::move(other.copy_)) {
  // Clearing the source's copy path keeps the source's destructor from deleting the file this
  // object now owns.
  other.copy_.clear();
}

NarrowFileName::~NarrowFileName() {
  if (copy_.empty()) return;
  std::error_code ignored;
  // Removal errors are dropped because a destructor must not throw.
  std::filesystem::remove(copy_, ignored);
}

void NarrowFileName::CopyToTemporaryFolder(const std::filesystem::path& path) {
  std::error_code error;
  // The folder itself needs a narrow name, because the final name is that narrow folder name
  // joined to the plain file name.
  const std::filesystem::path folder = std::filesystem::temp_directory_path(error);
  std::optional<std::string> folderName;
  if (!error) folderName = NarrowName(folder);
  if (!folderName) {
    // temp_directory_path succeeded but the folder has no narrow form, so an error code is made up
    // to give FileError a cause.
    if (!error) error = std::make_error_code(std::errc::no_such_file_or_directory);
    throw FileError(FileAction::kOpen, path, error);
  }
  // A plain name; the extension stays when it is ASCII, for libraries that look at it.
  std::string file =
      "tolvar-" + std::to_string(ProcessId()) + "-" + std::to_string(copyCounter.fetch_add(1));
  const std::string extension = PathToUtf8(path.extension());
  // For example, ".xls" is kept, while an extension with any byte of 0x80 or above is dropped so
  // the file name stays ASCII.
  if (std::all_of(extension.begin(), extension.end(),
                  [](char c) { return static_cast<unsigned char>(c) < 0x80; })) {
    file += extension;
  }
  const std::filesystem::path copy = folder / file;
  // overwrite_existing replaces a leftover file from an earlier process that had the same id and
  // counter.
  std::filesystem::copy_file(path, copy, std::filesystem::copy_options::overwrite_existing, error);
  if (error) {
    std::error_code ignored;
    // A partial copy is removed before throwing.
    std::filesystem::remove(copy, ignored);
    throw FileError(FileAction::kOpen, path, error);
  }
  // copy_ is set only after the copy succeeds, so the destructor only deletes a complete copy.
  copy_ = copy;
  name_ = *folderName;
  // For example, "/tmp" gets a '/' added, while a folder name that already ends in a separator is
  // left as it is.
  if (!name_.empty() && name_.back() != '/' && name_.back() != '\\') {
    name_ += static_cast<char>(std::filesystem::path::preferred_separator);
  }
  name_ += file;
}

}  // namespace tolvar
