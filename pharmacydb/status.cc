#include "pharmacydb/status.h"

#include <cerrno>

#include "core/cp1254.h"
#include "core/error.h"

namespace tolvar::pharmacydb {

const std::string_view kClientFailure =
    "Veritaban\xFD i\xFElemi ba\xFE" "ar\xFDs\xFDz oldu.";

Status::Status() : vector_{} {}

bool Status::failed() const { return vector_[0] == 1 && vector_[1] != 0; }

ISC_STATUS Status::code() const { return failed() ? vector_[1] : 0; }

std::string Status::Message() const {
  std::string message;
  if (!failed()) return message;
  const ISC_STATUS* cursor = vector_;
  char line[1024];
  while (fb_interpret(line, sizeof line, &cursor) > 0) {
    if (!message.empty()) message += '\n';
    message += line;
  }
  if (message.empty()) message = "Firebird error " + std::to_string(vector_[1]);
  return message;
}

bool Status::HasArgument(ISC_STATUS type, ISC_STATUS value) const {
  // Entries are (type, value) pairs, but for isc_arg_cstring which is (type, length, text);
  // the vector ends with isc_arg_end.
  for (std::size_t i = 0; i + 1 < ISC_STATUS_LENGTH && vector_[i] != isc_arg_end;) {
    if (vector_[i] == type && vector_[i + 1] == value) return true;
    i += vector_[i] == isc_arg_cstring ? 3 : 2;
  }
  return false;
}

bool Status::Contains(ISC_STATUS code) const { return HasArgument(isc_arg_gds, code); }

bool Status::HasOsError(int posixError) const {
  if (HasArgument(isc_arg_unix, posixError)) return true;
  // The Windows client reports Winsock and file errors by their own numbers.
  switch (posixError) {
    case ETIMEDOUT:
      return HasArgument(isc_arg_win32, 10060);  // WSAETIMEDOUT
    case ENOENT:
      return HasArgument(isc_arg_win32, 2) || HasArgument(isc_arg_win32, 3);
    case EACCES:
      return HasArgument(isc_arg_win32, 5);
    default:
      return false;
  }
}

ErrorKind Status::Kind() const {
  if (!failed()) return ErrorKind::kOther;
  if (Contains(isc_login)) return ErrorKind::kLogin;
  if (Contains(isc_no_priv)) return ErrorKind::kAccessDenied;
  if (Contains(isc_virmemexh)) return ErrorKind::kOutOfMemory;
  if (Contains(isc_network_error) || Contains(isc_net_connect_err) ||
      Contains(isc_net_connect_listen_err) || Contains(isc_net_read_err) ||
      Contains(isc_conn_lost) || Contains(isc_unavailable)) {
    // The operating system's reason comes along as a number: a time-out is told apart.
    return HasOsError(ETIMEDOUT) ? ErrorKind::kTimeout : ErrorKind::kServerUnreachable;
  }
  // Another program has the database open: an engine of its own in another process (the
  // embedded engine's file lock), or a lock that did not come free in time.
  if (Contains(isc_already_opened) || Contains(isc_lock_timeout) ||
      HasArgument(isc_arg_unix, EAGAIN) || HasArgument(isc_arg_unix, EWOULDBLOCK) ||
      HasArgument(isc_arg_win32, 32) ||  // ERROR_SHARING_VIOLATION
      HasArgument(isc_arg_win32, 33)) {  // ERROR_LOCK_VIOLATION
    return ErrorKind::kInUse;
  }
  if (Contains(isc_io_error)) {
    if (HasOsError(ENOENT)) return ErrorKind::kFileNotFound;
    if (HasOsError(EACCES) || HasOsError(EPERM)) return ErrorKind::kAccessDenied;
    return ErrorKind::kFileNotFound;
  }
  if (Contains(isc_dsql_relation_err) || Contains(isc_dsql_field_err) ||
      Contains(isc_bad_db_format) || Contains(isc_wrong_ods)) {
    return ErrorKind::kNotPharmacyDatabase;
  }
  return ErrorKind::kDatabase;
}

void Status::Check() const {
  if (failed()) throw Error(Kind(), std::string(kClientFailure), Message());
}

}  // namespace tolvar::pharmacydb
