// The fuzz targets' assertion: a property that does not hold ends the run, so that libFuzzer
// keeps the input that broke it.
#ifndef TOLVAR_FUZZ_FUZZ_CHECK_H_
#define TOLVAR_FUZZ_FUZZ_CHECK_H_

#include <cstdlib>

namespace tolvar::fuzz {

inline void Check(bool condition) {
  if (!condition) std::abort();
}

}  // namespace tolvar::fuzz

#endif  // TOLVAR_FUZZ_FUZZ_CHECK_H_
