/*
 * Writes a new file under a fresh temporary name beside the target and then renames it over the
 * target, so the target is either replaced whole or left alone. The constructor checks the target
 * without following links and creates the temporary file. Write, Check and CloseForWriter turn
 * stream failures into errors that name the target. Commit restores the saved permissions and
 * renames the file, or queues the pair for the innermost FileReplacementGroup on this thread.
 * Uncommitted temporary files are removed by their last owner's destructor.
 */
#include "core/file_replacement.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <atomic>
#include <cerrno>
#include <random>
#include <string>
#include <system_error>

#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

#include "core/cp1254.h"
#include "core/error.h"
#include "core/file_error.h"
#include "core/text_file.h"

namespace tolvar {
namespace {

namespace fs = std::filesystem;

// A regular target that has none of these bits set is refused as write-protected.
constexpr fs::perms kAnyWrite = fs::perms::owner_write | fs::perms::group_write |
                                fs::perms::others_write;

// A name beside `target` for this write alone: ".<name>.<random>.tmp".
fs::path TemporaryNameFor(const fs::path& target) {
  static std::atomic<unsigned> counter{0};
  static const unsigned seed = std::random_device{}();
  // The process's random seed mixed with a per-call counter varies the name; a name that is
  // already taken is handled by the constructor's retry loop.
  const unsigned n = seed ^ (counter.fetch_add(1) * 2654435761u);
  static const char kDigits[] = "0123456789abcdef";
  std::string suffix = ".";
  // The eight nibbles are written lowest first, so n = 0x1234abcd gives ".dcba4321", and target
  // "out/data.csv" becomes "out/.data.csv.dcba4321.tmp".
  for (int i = 0; i < 8; ++i) suffix += kDigits[(n >> (4 * i)) & 0xF];
  suffix += ".tmp";
  fs::path name = fs::path(".");
  name += target.filename();
  name += suffix;
  return target.has_parent_path() ? target.parent_path() / name : name;
}

// Opens a new file that no one else has, or null with errno set.
std::FILE* CreateExclusively(const fs::path& path) {
#ifdef _WIN32
  const int fd = ::_wopen(path.c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY,
                          _S_IREAD | _S_IWRITE);
  if (fd < 0) return nullptr;
  std::FILE* file = ::_fdopen(fd, "wb");
  if (file == nullptr) ::_close(fd);
#else
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd < 0) return nullptr;
  std::FILE* file = ::fdopen(fd, "wb");
  if (file == nullptr) ::close(fd);
#endif
  return file;
}

// The group that collects this thread's commits; null outside one.
thread_local FileReplacementGroup* currentGroup = nullptr;

void RemoveQuietly(const fs::path& path) {
  std::error_code ignored;
  fs::remove(path, ignored);
}

Error WriteProtected(const fs::path& target) {
  return Error(ErrorKind::kAccessDenied,
               "\"" + PathText(target) +
                   Utf8ToCp1254("\" dosyası yazmaya karşı korumalı; üzerine yazılmadı."));
}

}  // namespace

FileReplacement::FileReplacement(fs::path target) : target_(std::move(target)) {
  std::error_code code;
  // symlink_status does not follow a link, so a link is neither a folder nor a regular file here
  // and is simply renamed over; if the status cannot be read, no check is made and creating the
  // temporary file decides.
  const fs::file_status link = fs::symlink_status(target_, code);
  if (!code && fs::exists(link)) {
    if (fs::is_directory(link)) throw FileError(FileAction::kCreate, target_, ErrorKind::kIsFolder);
    // A link is replaced as a link: what it points to is neither read nor written.
    if (fs::is_regular_file(link)) {
      if ((link.permissions() & kAnyWrite) == fs::perms::none) throw WriteProtected(target_);
      // Only a regular file's permissions are carried over; a new name keeps the mode the
      // temporary file was created with.
      keepPermissions_ = true;
      permissions_ = link.permissions();
    }
  }
  // Up to 100 names are tried. Only EEXIST moves on to the next name; any other failure is thrown
  // at once, with errno 0 reported as EIO.
  for (int attempt = 0; attempt < 100; ++attempt) {
    const fs::path candidate = TemporaryNameFor(target_);
    errno = 0;
    file_ = CreateExclusively(candidate);
    if (file_ != nullptr) {
      temporary_ = candidate;
      return;
    }
    if (errno != EEXIST) Fail(errno != 0 ? errno : EIO, false);
  }
  Fail(EEXIST, false);
}

FileReplacement::~FileReplacement() {
  if (file_ != nullptr) std::fclose(file_);
  if (!committed_ && !temporary_.empty()) RemoveQuietly(temporary_);
}

void FileReplacement::Fail(int errnoValue, bool replacing) {
  // temporary_ is still empty while the constructor tries names, so failures there read as
  // creating and later ones read as writing.
  throw FileErrorFromErrno(replacing ? FileAction::kReplace
                                     : (temporary_.empty() ? FileAction::kCreate
                                                           : FileAction::kWrite),
                           target_, errnoValue);
}

void FileReplacement::Write(const void* data, std::size_t size) {
  if (file_ == nullptr) Fail(EBADF, false);
  errno = 0;
  if (size > 0 && std::fwrite(data, 1, size, file_) != size) Fail(errno != 0 ? errno : EIO, false);
}

void FileReplacement::Check() {
  if (file_ == nullptr) return;
  if (std::ferror(file_)) Fail(errno != 0 ? errno : EIO, false);
}

void FileReplacement::CloseForWriter() {
  if (file_ == nullptr) return;
  Check();
  errno = 0;
  // On the disk before the rename: a crash leaves the old file or the new one, never an empty.
#ifdef _WIN32
  const bool flushed = std::fflush(file_) == 0 && ::_commit(::_fileno(file_)) == 0;
#else
  const bool flushed = std::fflush(file_) == 0 && ::fsync(::fileno(file_)) == 0;
#endif
  const int flushError = errno;
  errno = 0;
  const bool closed = std::fclose(file_) == 0;
  const int closeError = errno;
  // Cleared before any throw, so the destructor never closes this stream a second time.
  file_ = nullptr;
  // Both results are captured first so the close always runs; a flush failure is reported ahead of
  // a close failure.
  if (!flushed) Fail(flushError != 0 ? flushError : EIO, false);
  if (!closed) Fail(closeError != 0 ? closeError : EIO, false);
}

void FileReplacement::Commit() {
  CloseForWriter();
  std::error_code code;
  if (keepPermissions_) {
    fs::permissions(temporary_, permissions_, fs::perm_options::replace, code);
    if (code) throw FileError(FileAction::kReplace, target_, code);
  }
  if (currentGroup != nullptr) {
    // Setting committed_ makes this object's destructor leave the temporary file to the group,
    // which renames or removes it.
    currentGroup->pending_.push_back({temporary_, target_});
    committed_ = true;  // the group removes it now, or renames it
    return;
  }
  fs::rename(temporary_, target_, code);
  if (code) throw FileError(FileAction::kReplace, target_, code);
  committed_ = true;
}

// Pushes the group onto this thread's chain; the destructor restores the outer group, so groups
// have to end in the reverse order of their creation.
FileReplacementGroup::FileReplacementGroup() : outer_(currentGroup) { currentGroup = this; }

FileReplacementGroup::~FileReplacementGroup() {
  currentGroup = outer_;
  // After CommitAll, pending_ is empty, so this removes only the files of a group that was never
  // committed.
  for (const Pending& file : pending_) RemoveQuietly(file.temporary);
}

void FileReplacementGroup::CommitAll() {
  std::vector<Pending> files = std::move(pending_);
  pending_.clear();
  for (std::size_t i = 0; i < files.size(); ++i) {
    std::error_code code;
    fs::rename(files[i].temporary, files[i].target, code);
    if (code) {
      // Removes the failed file's temporary and every later one; files renamed before it stay in
      // place.
      for (std::size_t j = i; j < files.size(); ++j) RemoveQuietly(files[j].temporary);
      throw FileError(FileAction::kReplace, files[i].target, code);
    }
  }
}

void ReplaceFileContent(const fs::path& target, std::string_view content) {
  FileReplacement out(target);
  out.Write(content);
  out.Commit();
}

}  // namespace tolvar
