/*
 * Builds the tolvar::Error thrown when a file operation fails: a system error code or errno value
 * is sorted into an ErrorKind, each kind gets a Turkish reason and each FileAction a failure verb,
 * and these are joined with the path into one message, the system's own text going into the
 * detail. Every text is written here in UTF-8 and converted to Windows-1254 before use.
 */
#include "core/file_error.h"

#include <cerrno>

#include "core/cp1254.h"
#include "core/text_file.h"

namespace tolvar {
namespace {

// The texts are written here in UTF-8 and kept in Windows-1254.
std::string Text(std::string_view utf8) { return Utf8ToCp1254(utf8); }

// The verb for the message; the return after the switch covers a value outside the enumerators.
std::string ActionText(FileAction action) {
  switch (action) {
    case FileAction::kOpen:
      return Text("açılamadı");
    case FileAction::kRead:
      return Text("okunamadı");
    case FileAction::kCreate:
      return Text("oluşturulamadı");
    case FileAction::kWrite:
      return Text("yazılamadı");
    case FileAction::kReplace:
      return Text("kaydedilemedi");
  }
  return Text("kullanılamadı");
}

}  // namespace

// Compares the portable condition rather than the raw value, so a POSIX errno and a Windows system
// code meaning the same thing give the same kind. A zero code and any code not matched below count
// as an I/O error.
ErrorKind FileErrorKind(std::error_code code) {
  if (!code) return ErrorKind::kIoError;
  const std::error_condition c = code.default_error_condition();
  if (c == std::errc::no_such_file_or_directory || c == std::errc::not_a_directory) {
    return ErrorKind::kFileNotFound;
  }
  if (c == std::errc::permission_denied || c == std::errc::operation_not_permitted ||
      c == std::errc::read_only_file_system || c == std::errc::text_file_busy ||
      c == std::errc::device_or_resource_busy) {
    return ErrorKind::kAccessDenied;
  }
  if (c == std::errc::no_space_on_device || c == std::errc::file_too_large) {
    return ErrorKind::kDiskFull;
  }
#ifdef EDQUOT
  // EDQUOT has no std::errc name, so it is compared by value in the generic category, and only
  // where the platform defines it.
  if (c.category() == std::generic_category() && c.value() == EDQUOT) return ErrorKind::kDiskFull;
#endif
  if (c == std::errc::is_a_directory || c == std::errc::directory_not_empty) {
    return ErrorKind::kIsFolder;
  }
  if (c == std::errc::not_enough_memory) return ErrorKind::kOutOfMemory;
  return ErrorKind::kIoError;
}

ErrorKind FileErrorKindFromErrno(int errnoValue) {
  return FileErrorKind(std::error_code(errnoValue, std::generic_category()));
}

// Kinds without a text of their own, such as kIoError or kLogin, get the general read/write error
// text.
std::string FileReason(ErrorKind kind) {
  switch (kind) {
    case ErrorKind::kFileNotFound:
      return Text("dosya ya da klasör bulunamadı");
    case ErrorKind::kAccessDenied:
      return Text("erişim izni yok");
    case ErrorKind::kDiskFull:
      return Text("diskte yer kalmadı");
    case ErrorKind::kIsFolder:
      return Text("bu adda bir klasör var, dosya değil");
    case ErrorKind::kOutOfMemory:
      return Text("yeterli bellek yok");
    case ErrorKind::kNotText:
      return Text("metin dosyası değil, bir stok zararı listesi olamaz");
    case ErrorKind::kDamaged:
      return Text("dosya bozuk");
    case ErrorKind::kCancelled:
      return Text("işlem durduruldu");
    default:
      return Text("okuma/yazma hatası");
  }
}

Error FileError(FileAction action, const std::filesystem::path& path, ErrorKind kind,
                const std::string& detail) {
  return FileErrorBecause(action, path, kind, FileReason(kind), detail);
}

Error FileErrorBecause(FileAction action, const std::filesystem::path& path, ErrorKind kind,
                       const std::string& reason, const std::string& detail) {
  // For a.txt, kOpen and kFileNotFound the message is "a.txt" (in quotes) dosyası açılamadı: dosya
  // ya da klasör bulunamadı.
  return Error(kind,
               "\"" + PathText(path) + "\" " + Text("dosyası ") + ActionText(action) + ": " +
                   reason + ".",
               detail);
}

Error FileError(FileAction action, const std::filesystem::path& path, std::error_code code) {
  std::string detail = code ? code.message() : std::string();
#ifndef _WIN32
  detail = Utf8ToCp1254(detail);  // the C library's text, translated or not, is UTF-8 here
#endif
  return FileError(action, path, FileErrorKind(code), detail);
}

Error FileErrorFromErrno(FileAction action, const std::filesystem::path& path, int errnoValue) {
  // A zero errno becomes EIO, so the detail still carries the system's text for an I/O error
  // rather than nothing.
  return FileError(action, path,
                   std::error_code(errnoValue != 0 ? errnoValue : EIO, std::generic_category()));
}

}  // namespace tolvar
