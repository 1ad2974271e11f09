// What a writer's or sender's call threw, for tests that check a failure's kind and message.
#ifndef TOLVAR_TESTS_OUTPUT_ATTEMPT_H_
#define TOLVAR_TESTS_OUTPUT_ATTEMPT_H_

#include <QString>

#include <utility>

#include "core/error.h"
#include "output/unicode_text.h"

namespace tolvar::test {

struct Outcome {
  bool ok = true;
  ErrorKind kind = ErrorKind::kOther;
  QString message;  // what(), as the window shows it
};

template <class Call>
Outcome Attempt(Call&& call) {
  try {
    std::forward<Call>(call)();
    return {};
  } catch (const Error& e) {
    return {false, e.kind(), FromCp1254(e.what())};
  }
}

}  // namespace tolvar::test

#endif  // TOLVAR_TESTS_OUTPUT_ATTEMPT_H_
