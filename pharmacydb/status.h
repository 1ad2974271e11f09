// A Firebird status vector, the out-parameter of every call of the classic client API.
//
// Check() throws tolvar::Error when the last call failed. The error's text is what the client
// library itself makes of the vector (fb_interpret), one message a line; nothing is added to it.
#ifndef TOLVAR_PHARMACYDB_STATUS_H_
#define TOLVAR_PHARMACYDB_STATUS_H_

#include <ibase.h>

#include <string>

namespace tolvar::pharmacydb {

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
  // The interpreted messages, joined with '\n'; empty when there is no error.
  std::string Message() const;
  // Throws tolvar::Error with Message() when failed().
  void Check() const;

 private:
  ISC_STATUS_ARRAY vector_;
};

}  // namespace tolvar::pharmacydb

#endif  // TOLVAR_PHARMACYDB_STATUS_H_
