// A Firebird status vector, the out-parameter of every call of the classic client API.
//
// Check() throws tolvar::Error when the last call failed: its kind told from the vector's error
// codes, the message kClientFailure and as detail what the client library itself makes of the
// vector (fb_interpret), one message a line. PharmacyDatabase puts the server's name to it.
#ifndef TOLVAR_PHARMACYDB_STATUS_H_
#define TOLVAR_PHARMACYDB_STATUS_H_

#include <ibase.h>

#include <string>
#include <string_view>

#include "core/error.h"

namespace tolvar::pharmacydb {

// The message of an error that Check() throws ("Veritabanı işlemi başarısız oldu.").
extern const std::string_view kClientFailure;

class Status {
 public:
  Status();

  Status(const Status&) = delete;
  Status& operator=(const Status&) = delete;

  // The vector to hand to a client call.
  ISC_STATUS* get() { return vector_; }

  // True when the last call put an error into the vector.
  bool failed() const;
  // The first error code of the vector, 0 when there is none.
  ISC_STATUS code() const;
  // True when the vector holds the error code anywhere.
  bool Contains(ISC_STATUS code) const;
  // The kind of the error in the vector: kLogin, kServerUnreachable, kTimeout, kFileNotFound,
  // kAccessDenied, kNotPharmacyDatabase (a table or column missing, not a database file),
  // kOutOfMemory, else kDatabase.
  ErrorKind Kind() const;
  // The interpreted messages, joined with '\n'; empty when there is no error.
  std::string Message() const;
  // Throws tolvar::Error of Kind() with Message() as detail when failed().
  void Check() const;

 private:
  bool HasArgument(ISC_STATUS type, ISC_STATUS value) const;
  // True when the vector holds the operating system's error (an errno value; on Windows the
  // corresponding system error).
  bool HasOsError(int posixError) const;

  ISC_STATUS_ARRAY vector_;
};

}  // namespace tolvar::pharmacydb

#endif  // TOLVAR_PHARMACYDB_STATUS_H_
