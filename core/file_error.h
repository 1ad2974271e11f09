// Errors about files, in the user's words: what could not be done with which file and why.
//
//   "C:\zelk\Zaviri\srvKKI.csv" dosyası oluşturulamadı: diskte yer kalmadı.
//   Ayrıntı: No space left on device
//
// The operating system's own text goes into the error's detail. Messages are Windows-1254.
#ifndef TOLVAR_CORE_FILE_ERROR_H_
#define TOLVAR_CORE_FILE_ERROR_H_

#include <filesystem>
#include <string>
#include <system_error>

#include "core/error.h"

namespace tolvar {

enum class FileAction {
  kOpen,     // opening for reading: "açılamadı"
  kRead,     // reading: "okunamadı"
  kCreate,   // creating for writing: "oluşturulamadı"
  kWrite,    // writing: "yazılamadı"
  kReplace,  // putting a completely written file in place: "kaydedilemedi"
};

// The kind for an error code of the system (errno values through std::generic_category(),
// Windows error codes through std::system_category()); kIoError when none fits.
ErrorKind FileErrorKind(std::error_code code);
ErrorKind FileErrorKindFromErrno(int errnoValue);

// The reason for a kind, e.g. "dosya bulunamadı" (Windows-1254).
std::string FileReason(ErrorKind kind);

// `"<path>" dosyası <action>: <reason>.`, the system's text as detail.
Error FileError(FileAction action, const std::filesystem::path& path, std::error_code code);
Error FileErrorFromErrno(FileAction action, const std::filesystem::path& path, int errnoValue);
// The same with a kind given by the caller, e.g. kNotText or kOutOfMemory.
Error FileError(FileAction action, const std::filesystem::path& path, ErrorKind kind,
                const std::string& detail = std::string());

// The same with the caller's own reason (Windows-1254, without the final full stop), for a
// failure that is not the system's, e.g. a workbook format's column limit.
Error FileErrorBecause(FileAction action, const std::filesystem::path& path, ErrorKind kind,
                       const std::string& reason, const std::string& detail = std::string());

}  // namespace tolvar

#endif  // TOLVAR_CORE_FILE_ERROR_H_
