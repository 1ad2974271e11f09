/*
 * Builds the inputs the calculation tests share. ShippedCodes reads the two shipped code lists
 * once and keeps the codes it picks in a function-local static. ListLine and ListWithHeader write
 * list text in the stock-loss header's format, with CRLF line ends. The CalculationTest
 * constructor prepares a working folder holding Rapor, plus a pharmacy database with its schema
 * and one pharmacy row. MakeCalculation hands the fixture's tables, pharmacy, working files,
 * database source, messages and view to a Calculation. Run does the same with embedded reference
 * data and then runs it.
 */
#include "tests/app/calculation_fixture.h"

#include <fstream>
#include <sstream>

#include "core/stock_loss_list.h"
#include "store/embedded_reference_data.h"
#include "store/embedded_store.h"
#include "tools/pharmacy_db/pharmacy_sql.h"

namespace tolvar::test {
namespace {

// A file that cannot be opened gives an empty set, because the first getline fails.
std::set<std::string> CodesOf(const char* file) {
  std::ifstream in(std::filesystem::path(TOLVAR_SOURCE_DIR) / "data" / file);
  std::set<std::string> codes;
  std::string line;
  while (std::getline(in, line)) {
    // The trailing CR is dropped so that a CRLF file yields the same 13-character codes as an LF
    // file.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // Only lines of exactly 13 characters count, so a header, a blank or a longer line is skipped.
    if (line.size() == 13) codes.insert(line);
  }
  return codes;
}

}  // namespace

const Codes& ShippedCodes() {
  // Built on the first call only. std::set iterates in ascending order, so each pick is the
  // smallest code that fits. If no code fits, the field stays empty.
  static const Codes codes = [] {
    const auto priceCut = CodesOf("fiyati_dusenler.csv");
    const auto kki = CodesOf("kki_si_artanlar.csv");
    Codes c;
    c.bothCauses = "8697929010313";
    c.kkiWithoutPrice = "8694275575213";
    for (const auto& code : priceCut) {
      if (!kki.count(code)) {
        c.priceCutOnly = code;
        break;
      }
    }
    for (const auto& code : kki) {
      // kkiWithoutPrice is excluded here because the tests need kkiOnly to have a price row.
      if (!priceCut.count(code) && code != c.kkiWithoutPrice) {
        c.kkiOnly = code;
        break;
      }
    }
    c.inNoList = "8690000000001";
    return c;
  }();
  return codes;
}

std::string ListLine(std::string_view firm, std::string_view code13, std::string_view serial,
                     std::string_view depot) {
  std::ostringstream line;
  // The barcode field gets a leading "0", which makes 14 characters. The name field is ILAC plus
  // the code from index 8 on; for a 13-digit code those are its last five digits.
  line << "\"Fiyat\";\"8680000000000\";\"" << firm << "\";\"0" << code13 << "\";\"ILAC "
       << code13.substr(8) << "\";\"" << serial << "\";\"8681111111111\";\"" << depot << "\";";
  return line.str();
}

std::string ListWithHeader(const std::vector<std::string>& lines) {
  // An empty vector gives the header line alone, which the tests use as a list without data lines.
  std::string text = std::string(kStockLossHeader) + "\r\n";
  for (const auto& line : lines) text += line + "\r\n";
  return text;
}

// Members are built in declaration order, so database_ exists before settings_ is taken from it,
// and settings_ exists before source_ is built from it.
CalculationTest::CalculationTest() : settings_(database_.settings()), source_(settings_) {
  // Rapor is created before any test runs; one test removes it to make the import fail.
  std::filesystem::create_directory(work_.path() / "Rapor");
  settings_.workDir = work_.path();
  database_.Execute(pharmacysql::Schema());
  database_.Execute(pharmacysql::Rows(
      PharmacyInfo{"2012.0.0.0", "\xDE" "ifa Eczanesi", "8680001234567"}));
}

void CalculationTest::SetVersion(std::string_view version) {
  // Literal is used to quote the version, so an empty string or a dotted version goes into the SQL
  // as a string literal.
  database_.Execute({"update VINFO set DATA_VERSION = " + pharmacysql::Literal(version)});
}

Calculation CalculationTest::MakeCalculation(ReferenceData& referenceData) {
  // Each call builds a new Calculation over the same fixture tables, so a second run sees whatever
  // the first one left.
  return Calculation(tables_, pharmacy_, WorkingFiles(settings_.workDir), source_, referenceData,
                     messages_, view_);
}

CalculationOutcome CalculationTest::Run() {
  EmbeddedReferenceData referenceData(EmbeddedStore());
  return MakeCalculation(referenceData).Run();
}

std::set<std::string> CalculationTest::WorkingFolderFiles() const {
  std::set<std::string> files;
  // Folders appear in the set along with files, so an extra or missing folder also changes the
  // result.
  for (const auto& entry : std::filesystem::recursive_directory_iterator(work_.path())) {
    files.insert(std::filesystem::relative(entry.path(), work_.path()).string());
  }
  return files;
}

}  // namespace tolvar::test
