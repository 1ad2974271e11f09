/*
 * Builds and runs tolvar-batch shell commands for the tests. Command sets the working folder and
 * database in the environment, quotes every argument, reads no input and sends stdout and stderr
 * to files in the lists folder. RunBatch runs that command and reads both files back.
 */
#include "tests/app/batch_fixture.h"

#include <sys/wait.h>

#include <cstdlib>

#include "core/pack_price.h"
#include "store/price_workbook_import.h"

namespace tolvar::test {

std::string Batch::Command(const std::vector<std::string>& arguments, const std::string& prefix) {
  // exec replaces the shell, so a signal sent to the forked child reaches tolvar-batch itself.
  std::string command = prefix + "exec env TOLVAR_WORKDIR=" + Quote(settings_.workDir.string()) +
                        " TOLVAR_DATABASE=" + Quote(settings_.database) + " " + Quote(program_);
  for (const auto& argument : arguments) command += " " + Quote(argument);
  command += " >" + Quote(OutPath().string()) + " 2>" + Quote(ErrPath().string()) + " </dev/null";
  return command;
}

Result Batch::RunBatch(const std::vector<std::string>& arguments, const std::string& prefix) {
  const int raw = std::system(Command(arguments, prefix).c_str());
  // A run ended by a signal rather than an exit reports status -1.
  return Result{WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, FileBytes(OutPath()),
                FileBytes(ErrPath())};
}

std::string Batch::PriceCutList() {
  const Codes& c = ShippedCodes();
  // Both lines share one firm, which the tests expect as a single invoice row of two packs.
  return List("fiyat.csv", ListWithHeader({ListLine("Abdi \xDDla\xE7", c.priceCutOnly, "1"),
                                          ListLine("Abdi \xDDla\xE7", c.bothCauses, "2")}));
}

double PriceOf(const std::string& code) {
  LossTables tables;
  // Parses the whole workbook on every call.
  ReadPriceWorkbook(std::filesystem::path(TOLVAR_SOURCE_DIR) / "data/dsf_fiyat_listesi.xls",
                    tables.memFiyatListesi);
  return LookUpPackPrice(tables.memFiyatListesi, code).vatBase;
}

}  // namespace tolvar::test
