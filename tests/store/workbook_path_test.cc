// The price workbook read from a folder named with Turkish letters (FreeXL opens by narrow
// name only; on Windows it gets one it can open).
#include <gtest/gtest.h>

#include "core/file_open.h"
#include "core/loss_tables.h"
#include "store/price_workbook_import.h"
#include "tests/core/temp_dir.h"

namespace tolvar {
namespace {

TEST(ReadPriceWorkbook, ReadsFromAFolderWithTurkishLetters) {
  test::TempDir dir;
  const std::filesystem::path folder =
      dir.path() / PathFromUtf8("\u00C7al\u0131\u015Fma \u015Eubesi \u0130\u011Fd\u0131r") / "Rapor";
  std::filesystem::create_directories(folder);
  const std::filesystem::path workbook = folder / PathFromUtf8("f\u0131yat listesi.xls");
  std::filesystem::copy_file(
      std::filesystem::path(TOLVAR_SOURCE_DIR) / "data" / "dsf_fiyat_listesi.xls", workbook);
  LossTables tables;
  ReadPriceWorkbook(workbook, tables.memFiyatListesi);
  EXPECT_EQ(tables.memFiyatListesi.RecordCount(), 5092);
}

}  // namespace
}  // namespace tolvar
