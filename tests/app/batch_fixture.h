// tolvar-batch run as a separate program, as other tools run it, over the fixture's working
// folder and the pharmacy database on the test server.
#ifndef TOLVAR_TESTS_APP_BATCH_FIXTURE_H_
#define TOLVAR_TESTS_APP_BATCH_FIXTURE_H_

#include <filesystem>
#include <string>
#include <vector>

#include "tests/app/calculation_fixture.h"
#include "tests/core/shell_command.h"

namespace tolvar::test {

struct Result {
  int status = -1;
  std::string out;
  std::string err;
};

class Batch : public CalculationTest {
 protected:
  // The shell command that runs tolvar-batch with the arguments; `prefix` comes first.
  std::string Command(const std::vector<std::string>& arguments, const std::string& prefix = "");
  std::filesystem::path OutPath() const { return lists_.path() / "stdout"; }
  std::filesystem::path ErrPath() const { return lists_.path() / "stderr"; }
  Result RunBatch(const std::vector<std::string>& arguments, const std::string& prefix = "");
  // A price-cut list of two packs of one firm: one of the price-cut list, one of both lists.
  std::string PriceCutList();

  std::string program_ = TOLVAR_BATCH;
};

// The price of a code in the carried price workbook.
double PriceOf(const std::string& code);

}  // namespace tolvar::test

#endif  // TOLVAR_TESTS_APP_BATCH_FIXTURE_H_
