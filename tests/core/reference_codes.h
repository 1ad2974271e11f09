// Barcodes for the pass tests and the reference lists that place them: A price cut only, B both
// causes, C and E KKI only, D in no list.
#ifndef TOLVAR_TESTS_CORE_REFERENCE_CODES_H_
#define TOLVAR_TESTS_CORE_REFERENCE_CODES_H_

#include <string>

#include "core/reference_list.h"

namespace tolvar::test {

inline constexpr const char* kA = "8690000000011";
inline constexpr const char* kB = "8690000000028";
inline constexpr const char* kC = "8690000000035";
inline constexpr const char* kD = "8690000000059";
inline constexpr const char* kE = "8690000000042";

inline ReferenceLists MakeReferenceLists() {
  return {ReferenceList(std::string("\"GTIN\"\r\n") + kA + "\r\n" + kB + "\r\n"),
          ReferenceList(std::string(kB) + "\r\n" + kC + "\r\n" + kE + "\r\n"),
          ReferenceList(std::string(kB) + "\r\n")};
}

}  // namespace tolvar::test

#endif  // TOLVAR_TESTS_CORE_REFERENCE_CODES_H_
