#include "pharmacydb/status.h"

#include "core/error.h"

namespace tolvar::pharmacydb {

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

void Status::Check() const {
  if (failed()) throw Error(Message());
}

}  // namespace tolvar::pharmacydb
