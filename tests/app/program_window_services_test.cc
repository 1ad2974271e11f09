// The program's services to the window: its data sets as the store keeps them.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/program_window_services.h"
#include "core/error.h"
#include "core/settings.h"
#include "store/data_set.h"
#include "tests/core/temp_dir.h"
#include "ui/data_set_catalog.h"

namespace tolvar::test {
namespace {

namespace fs = std::filesystem;

// The window finds its remembered set as it starts and loads it for its first run. The run
// gets the set as it is stored when the run starts: one replaced or damaged in between (by the
// batch's --veri-ekle, say) is read again.
TEST(ProgramWindowServices, TheRunGetsTheDataSetAsItIsStoredThen) {
  TempDir work;
  const fs::path data = fs::path(TOLVAR_SOURCE_DIR) / "data";
  const DataSetSources sources{data / "dsf_fiyat_listesi.xls", data / "fiyati_dusenler.csv",
                               data / "kki_si_artanlar.csv",
                               data / "fiyati_dusenler_kki_si_artanlar.csv"};
  ImportDataSet(work.path(), sources, "Ekim", "2024-10-01", 10, false);
  Settings settings = Settings::Defaults();
  settings.workDir = work.path();
  const WindowServices services = ProgramWindowServices(settings);

  const auto found = services.dataSets->Find("Ekim");
  ASSERT_TRUE(found.has_value());
  EXPECT_EQ(found->vatRate, 10);
  EXPECT_EQ(services.referenceData("Ekim", nullptr)->VatRate(), 10);
  EXPECT_EQ(services.referenceData("Ekim", nullptr)->VatRate(), 10);

  ASSERT_EQ(services.dataSets->Find("Ekim")->vatRate, 10);
  ImportDataSet(work.path(), sources, "Ekim", "2024-10-01", 18, true);
  EXPECT_EQ(services.referenceData("Ekim", nullptr)->VatRate(), 18);

  ASSERT_TRUE(services.dataSets->Find("Ekim").has_value());
  fs::remove(work.path() / "Veri" / "Ekim" / "kki_si_artanlar.csv");
  EXPECT_THROW(services.referenceData("Ekim", nullptr), Error);
}

}  // namespace
}  // namespace tolvar::test
