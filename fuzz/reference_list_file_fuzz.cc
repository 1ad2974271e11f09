// The reference list reader on any octets: what it accepts is valid codes, and the stored
// layout of them reads back to the same codes; anything else is tolvar::Error of kind kDamaged.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/error.h"
#include "fuzz/fuzz_check.h"
#include "store/gtin_code.h"
#include "store/reference_list_file.h"

using tolvar::fuzz::Check;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace tolvar;
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  std::vector<std::string> codes;
  try {
    codes = ParseReferenceListText(input, "fuzz.csv");
  } catch (const Error& e) {
    Check(e.kind() == ErrorKind::kDamaged);
    return 0;
  }
  for (const std::string& code : codes) {
    std::string normal;
    Check(NormalizeGtin(code, normal) == GtinProblem::kNone && normal == code);
  }
  for (const bool header : {false, true}) {
    Check(ParseReferenceListText(ReferenceListFileText(codes, header), "stored.csv") == codes);
  }
  return 0;
}
