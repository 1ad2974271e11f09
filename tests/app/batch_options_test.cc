// The command line of tolvar-batch: the invoice formats for --out.
#include <gtest/gtest.h>

#include "app/batch_options.h"
#include "core/cp1254.h"
#include "core/error.h"

namespace tolvar {
namespace {

using Formats = std::vector<std::string>;

TEST(BatchOptions, FormatsDefaultToPdfAndKeepTheirOrder) {
  EXPECT_EQ(ParseBatchOptions({"--out", "x"}).formats, Formats({"pdf"}));
  EXPECT_EQ(ParseBatchOptions({"--formats", "pdf,html,csv,txt,xlsx"}).formats,
            Formats({"pdf", "html", "csv", "txt", "xlsx"}));
  // Case is folded, and a repeated format is kept once, at its first place.
  EXPECT_EQ(ParseBatchOptions({"--formats", "XLSX,csv,csv"}).formats, Formats({"xlsx", "csv"}));
}

TEST(BatchOptions, UnknownFormatIsAUsageError) {
  // An unknown name, an empty value, a trailing empty item and a missing value must each be
  // refused.
  const std::vector<std::vector<std::string>> wrong = {
      {"--formats", "pdf,doc"}, {"--formats", ""}, {"--formats", "pdf,"}, {"--formats"}};
  for (const auto& arguments : wrong) {
    try {
      ParseBatchOptions(arguments);
      // Reached only when parsing did not throw.
      ADD_FAILURE() << "accepted: " << (arguments.size() > 1 ? arguments[1] : "(no value)");
    } catch (const Error& e) {
      EXPECT_FALSE(std::string(e.what()).empty());
    }
  }
  try {
    ParseBatchOptions({"--formats", "pdf,doc"});
  } catch (const Error& e) {
    // The message is converted from CP1254 to UTF-8 before the search, so the Turkish text can
    // match.
    EXPECT_NE(Cp1254ToUtf8(e.what()).find("Bilinmeyen biçim: \"doc\""), std::string::npos)
        << Cp1254ToUtf8(e.what());
  }
}

}  // namespace
}  // namespace tolvar
