// The .xlsx reader on any octets: it returns cells or throws tolvar::Error of kind kDamaged,
// and every cell it returns lies inside the sheet's range.
#include <cstdint>
#include <string_view>

#include "core/error.h"
#include "fuzz/fuzz_check.h"
#include "store/xlsx_sheet_reader.h"

using tolvar::fuzz::Check;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace tolvar;
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  try {
    for (const SheetCell& cell : ReadXlsxFirstSheet(input, "fuzz.xlsx")) {
      Check(cell.row >= 1 && cell.row <= 1048576 && cell.column < 16384);
    }
  } catch (const Error& e) {
    Check(e.kind() == ErrorKind::kDamaged);
  }
  return 0;
}
