// An operation that fails throws tolvar::Error. Its message is Windows-1254 text, like all text
// inside the core; the user-interface and output edges convert it for display.
#ifndef TOLVAR_CORE_ERROR_H_
#define TOLVAR_CORE_ERROR_H_

#include <stdexcept>
#include <string>

namespace tolvar {

class Error : public std::runtime_error {
 public:
  explicit Error(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace tolvar

#endif  // TOLVAR_CORE_ERROR_H_
