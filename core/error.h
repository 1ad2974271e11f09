// An operation that fails throws tolvar::Error. The error carries
//  - a kind, so that callers (the window, the headless command, tests) can tell failures apart
//    without reading any text;
//  - a message for the user: Turkish, Windows-1254 like all text inside the core, naming the
//    file or the server involved and the reason;
//  - optionally a detail: the library's or the operating system's own text, shown only after
//    the message. A detail never holds a password.
// what() is the message, followed by the detail on a line of its own when there is one.
#ifndef TOLVAR_CORE_ERROR_H_
#define TOLVAR_CORE_ERROR_H_

#include <stdexcept>
#include <string>
#include <string_view>

namespace tolvar {

enum class ErrorKind {
  kOther,              // none of the kinds below
  kFileNotFound,       // a file or folder (or the database file on the server) does not exist
  kAccessDenied,       // no permission to open, create, replace or read it
  kDiskFull,           // no room left on the disk (or the file size limit reached)
  kIsFolder,           // a folder stands where a file is expected
  kIoError,            // the device failed while reading or writing
  kOutOfMemory,        // not enough memory
  kNotText,            // a file that should be a text list is not text (binary, a device)
  kDamaged,            // data that should be readable is damaged (a workbook, the store)
  kServerUnreachable,  // the database server is not running or cannot be reached
  kTimeout,            // the database server did not answer in time
  kLogin,              // the database refused the user name or the password
  kNotPharmacyDatabase,  // the database lacks the tables or columns of a pharmacy database
  kDatabase,           // any other failure reported by the database or its client library
  kCancelled,          // the user stopped the run (Ctrl-C, SIGTERM, the window's stop)
  kInvalidArgument,    // a command line or a setting that cannot be used
  kInUse,              // another program holds the file or the database (a lock)
  kTooManyColumns,     // a sheet has more columns than the workbook format holds
  kTlsRequired,        // the mail server offers no TLS (STARTTLS) or refuses it: nothing sent
  kTlsFailed,          // TLS could not be set up with the mail server (certificate, handshake)
  kLoginRefused,       // the mail server refused the login
  kMailRefused,        // the mail server refused the sender, a recipient or the message
};

class Error : public std::runtime_error {
 public:
  // An error of kind kOther.
  explicit Error(const std::string& message) : Error(ErrorKind::kOther, message) {}
  Error(ErrorKind kind, const std::string& message, const std::string& detail = std::string())
      : std::runtime_error(Compose(message, detail)),
        kind_(kind),
        message_(message),
        detail_(detail) {}

  ErrorKind kind() const noexcept { return kind_; }
  // The text for the user, without the detail.
  const std::string& message() const noexcept { return message_; }
  // The library's or system's own text; empty when there is none.
  const std::string& detail() const noexcept { return detail_; }

 private:
  static std::string Compose(const std::string& message, const std::string& detail) {
    if (detail.empty()) return message;
    // "Ayrıntı" in Windows-1254.
    return message + "\n" + "Ayr\xFDnt\xFD: " + detail;
  }

  ErrorKind kind_;
  std::string message_;
  std::string detail_;
};

}  // namespace tolvar

#endif  // TOLVAR_CORE_ERROR_H_
