// Data sets from the pharmacist's own files: reading (.csv, .xlsx and .xls in a child process,
// reference lists), checking, storing under Veri/ and loading back, and the reference data the
// calculation takes from a set.
#include "store/data_set.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "core/cp1254.h"
#include "core/error.h"
#include "core/loss_tables.h"
#include "core/settings.h"
#include "store/data_set_reference_data.h"
#include "store/embedded_reference_data.h"
#include "store/embedded_store.h"
#include "store/gtin_code.h"
#include "store/reference_list_file.h"
#include "store/workbook_child_reader.h"
#include "store/xlsx_sheet_reader.h"
#include "store_test_util.h"

namespace tolvar {
namespace {

namespace fs = std::filesystem;
using test::FileBytes;
using test::ScratchDir;

// The source tree's root, set by the build. It is used to find make_workbook.py and the carried
// files under data/.
const fs::path kSource = TOLVAR_SOURCE_DIR;

// A workbook made by the Python libraries (openpyxl, xlwt) from rows given as JSON.
fs::path MakeWorkbook(const ScratchDir& dir, const std::string& kind, const std::string& name,
                      const std::string& argument) {
  const fs::path out = dir.path() / name;
  const std::string command = "/usr/bin/python3 '" +
                              (kSource / "tests/store/make_workbook.py").string() + "' " + kind +
                              " '" + out.string() + "' '" + argument + "'";
  // A failing script is recorded as a failure but the path is still returned, so the read that
  // follows reports the missing or broken file itself.
  EXPECT_EQ(std::system(command.c_str()), 0) << command;
  return out;
}

// The error's message (UTF-8) when `read` throws tolvar::Error of `kind`; a failure otherwise.
template <typename Read>
std::string ErrorOf(Read read, ErrorKind kind) {
  // A wrong kind is logged but its message is still returned. The message is converted from CP1254
  // so callers can search it with UTF-8 literals. When nothing is thrown, the empty string makes
  // every later find() check fail too.
  try {
    read();
  } catch (const Error& e) {
    EXPECT_EQ(e.kind(), kind) << Cp1254ToUtf8(e.what());
    return Cp1254ToUtf8(e.message());
  }
  ADD_FAILURE() << "no error";
  return {};
}

// A 14-digit text is accepted only when its extra digit is a leading zero, which is then dropped.
// Non-digits and the empty text count as not thirteen digits. The normalized code is compared only
// for the accepted cases.
TEST(NormalizeGtin, ThirteenDigitsWithTheirCheckDigit) {
  const struct {
    const char* text;
    GtinProblem problem;
    const char* code;
  } cases[] = {
      {"8697929010313", GtinProblem::kNone, "8697929010313"},
      {"08697929010313", GtinProblem::kNone, "8697929010313"},
      {"8697929010314", GtinProblem::kBadCheckDigit, ""},
      {"18697929010313", GtinProblem::kNotThirteenDigits, ""},
      {"869792901031", GtinProblem::kNotThirteenDigits, ""},
      {"869792901031x", GtinProblem::kNotThirteenDigits, ""},
      {"", GtinProblem::kNotThirteenDigits, ""},
  };
  for (const auto& c : cases) {
    std::string code;
    EXPECT_EQ(NormalizeGtin(c.text, code), c.problem) << c.text;
    if (c.problem == GtinProblem::kNone) {
      EXPECT_EQ(code, c.code);
    }
  }
}

// The same two rows are written three ways. The first uses a comma decimal and CRLF. The second
// has a UTF-8 BOM, a point decimal, LF and a trailing blank line. The third has a header byte
// outside ASCII, spaces around a code, a quoted code and no final line break. The 14-digit
// "08690130005550" must come out as its 13 digits.
TEST(PriceListCsv, ReadsEitherSeparatorEncodingAndLineBreak) {
  const ScratchDir dir;
  const struct {
    const char* name;
    std::string content;
  } files[] = {
      {"comma.csv", "GTIN;DSFZARAR\r\n8697929010313;6,67355\r\n08690130005550;0\r\n"},
      {"point.csv", "\xEF\xBB\xBFGTIN;DSFZARAR\n8697929010313;6.67355\n8690130005550;0.0\n\n"},
      {"cp1254.csv",
       "Barkod;Zarar (\xFE"
       "irket)\r\n8697929010313 ; 6.67355\r\n\"8690130005550\";0"},
  };
  for (const auto& f : files) {
    const PriceList list = ReadPriceListFile(dir.Write(f.name, f.content));
    ASSERT_EQ(list.entries.size(), 2u) << f.name;
    EXPECT_EQ(list.entries[0].code, "8697929010313");
    // Compared bit for bit, so the parsed double must be exactly the one the literal 6.67355
    // gives, not merely close to it.
    EXPECT_EQ(std::bit_cast<std::uint64_t>(list.entries[0].price),
              std::bit_cast<std::uint64_t>(6.67355))
        << f.name;
    EXPECT_EQ(list.entries[1], (PriceEntry{"8690130005550", 0.0}));
    EXPECT_TRUE(list.warnings.empty());
  }
}

// Every bad line is written third, after the header and one good line, so each reason must carry
// "satır 3" and the file's path. "1.234,5" is refused here, although ParsePriceText in the
// workbook import accepts the point as a grouping separator.
TEST(PriceListCsv, RefusesBadLinesNamingTheLine) {
  const ScratchDir dir;
  const struct {
    std::string line;
    const char* reason;
  } cases[] = {
      {"8697929010314;1", "satır 3: barkodun kontrol hanesi yanlış"},
      {"869792901031;1", "satır 3: barkod 13 haneli değil"},
      {"8690130005550;-0,5", "satır 3: fiyat sıfırdan küçük"},
      {"8690130005550;abc", "satır 3: fiyat sayı değil"},
      {"8690130005550;1.234,5", "satır 3: fiyat sayı değil"},
      {"8690130005550", "satır 3: \";\" ile ayrılmış fiyat yok"},
  };
  for (const auto& c : cases) {
    const fs::path file = dir.Write("bad.csv", "GTIN;DSFZARAR\r\n8697929010313;1\r\n" + c.line);
    const std::string message = ErrorOf([&] { ReadPriceListFile(file); }, ErrorKind::kDamaged);
    EXPECT_NE(message.find(c.reason), std::string::npos) << message;
    EXPECT_NE(message.find(file.string()), std::string::npos) << message;
  }
  const std::string noHeader = ErrorOf(
      [&] { ReadPriceListFile(dir.Write("h.csv", "8697929010313;1\r\n")); }, ErrorKind::kDamaged);
  EXPECT_NE(noHeader.find("satır 1: başlık satırı"), std::string::npos) << noHeader;
}

TEST(PriceListCsv, ACodeGivenTwiceKeepsItsFirstPriceWithAWarning) {
  const ScratchDir dir;
  const PriceList list = ReadPriceListFile(
      dir.Write("dup.csv", "GTIN;DSFZARAR\n8697929010313;1,5\n8690130005550;2\n8697929010313;9\n"));
  ASSERT_EQ(list.entries.size(), 2u);
  EXPECT_EQ(list.entries[0].price, 1.5);
  ASSERT_EQ(list.warnings.size(), 1u);
  const std::string warning = Cp1254ToUtf8(list.warnings[0]);
  EXPECT_NE(warning.find("satır 4: 8697929010313"), std::string::npos) << warning;
  EXPECT_NE(warning.find("(satır 2)"), std::string::npos) << warning;
}

// Writing then parsing must restore every bit. 0.1 + 0.2 is not the double 0.3, 1e-300 is tiny and
// 123456789.125 needs many digits, so the written text must carry enough digits for each value.
TEST(PriceListCsv, StoredFormReadsBackBitForBit) {
  const std::vector<PriceEntry> entries = {{"8697929010313", 6.67355},
                                           {"8690130005550", 0.1 + 0.2},
                                           {"8699312646246", 1e-300},
                                           {"8690130048533", 123456789.125}};
  const PriceList back = ParsePriceListCsv(PriceListCsvText(entries), "stored.csv");
  ASSERT_EQ(back.entries.size(), entries.size());
  for (std::size_t i = 0; i < entries.size(); ++i) {
    EXPECT_EQ(back.entries[i].code, entries[i].code);
    EXPECT_EQ(std::bit_cast<std::uint64_t>(back.entries[i].price),
              std::bit_cast<std::uint64_t>(entries[i].price));
  }
}

// One set of rows is made as three workbook kinds by the script. The code appears once as a number
// cell and once as a text cell, and the all-null row is skipped. Each kind must give the same
// three entries.
TEST(PriceListWorkbook, XlsxAndXlsGiveTheSamePrices) {
  const ScratchDir dir;
  const std::string rows =
      R"([["GTIN","DSFZARAR"],[8697929010313,6.67355],["8690130005550",0],[null,null],)"
      R"([8690130049196,1234.5]])";
  for (const auto& [kind, name] :
       {std::pair{"xlsx", "prices.xlsx"}, {"shared", "shared.xlsx"}, {"xls", "prices.xls"}}) {
    const PriceList list = ReadPriceListFile(MakeWorkbook(dir, kind, name, rows));
    const std::vector<PriceEntry> expected = {
        {"8697929010313", 6.67355}, {"8690130005550", 0}, {"8690130049196", 1234.5}};
    EXPECT_EQ(list.entries, expected) << name;
  }
}

// Each bad row is the workbook's third row, so reasons name A3 or B3. A text price such as "6,5"
// is refused in a workbook even though a CSV line accepts it. Each case is made as both xlsx and
// xls.
TEST(PriceListWorkbook, BadCellsAreNamed) {
  const ScratchDir dir;
  const struct {
    const char* row;
    const char* reason;
  } cases[] = {
      {R"([8697929010313,"6,5"])", "B3 hücresi: fiyat sayı değil, metin"},
      {R"([8697929010313,-1])", "A3 hücresi: fiyat sıfırdan küçük"},
      {R"([8697929010314,1])", "A3 hücresi: barkodun kontrol hanesi yanlış"},
      {R"([8697929010313,null])", "B3 hücresi: fiyat yok"},
  };
  for (const auto& c : cases) {
    for (const char* kind : {"xlsx", "xls"}) {
      const fs::path file =
          MakeWorkbook(dir, kind, std::string("bad.") + kind,
                       std::string(R"([["GTIN","DSFZARAR"],[8690130005550,2],)") + c.row + "]");
      const std::string message = ErrorOf([&] { ReadPriceListFile(file); }, ErrorKind::kDamaged);
      EXPECT_NE(message.find(c.reason), std::string::npos) << kind << ": " << message;
    }
  }
}

TEST(XlsxSheetReader, RefusesTruncatedAndInflatingFiles) {
  const ScratchDir dir;
  const fs::path good = MakeWorkbook(dir, "xlsx", "good.xlsx", R"([["GTIN"],[8697929010313]])");
  const std::string octets = FileBytes(good);
  // Half of a valid file, which must be refused with the file's name in the message.
  const fs::path cut = dir.Write("cut.xlsx", octets.substr(0, octets.size() / 2));
  EXPECT_NE(ErrorOf([&] { ReadXlsxFirstSheet(cut); }, ErrorKind::kDamaged).find("cut.xlsx"),
            std::string::npos);
  const fs::path text = dir.Write("text.xlsx", "GTIN;DSFZARAR\r\n");
  ErrorOf([&] { ReadXlsxFirstSheet(text); }, ErrorKind::kDamaged);
  const fs::path bomb = MakeWorkbook(dir, "bomb", "bomb.xlsx", "201");
  // The bomb file is under 1 MiB on disk, yet the refusal must name a 200 MB limit.
  EXPECT_LT(fs::file_size(bomb), 1u << 20);
  const std::string message = ErrorOf([&] { ReadXlsxFirstSheet(bomb); }, ErrorKind::kDamaged);
  EXPECT_NE(message.find("200 MB"), std::string::npos) << message;
}

// Sets an environment variable for one scope.
class ScopedEnvironment {
 public:
  // The variable is set to "1", overwriting any earlier value. The destructor unsets it rather
  // than restoring that value, and name_ must outlive the object.
  explicit ScopedEnvironment(const char* name) : name_(name) { ::setenv(name, "1", 1); }
  ~ScopedEnvironment() { ::unsetenv(name_); }

 private:
  const char* name_;
};

TEST(WorkbookChildReader, AChildThatFailsIsAnErrorNamingTheFile) {
  const ScratchDir dir;
  const struct {
    WorkbookFormat format;
    const char* kind;
    const char* name;
  } cases[] = {{WorkbookFormat::kXls, "xls", "p.xls"}, {WorkbookFormat::kXlsx, "xlsx", "p.xlsx"}};
  for (const auto& c : cases) {
    const fs::path book = MakeWorkbook(dir, c.kind, c.name, R"([["GTIN"],[8697929010313]])");
    {
      // Set in this process, so a child started inside the scope inherits it. The crash must
      // surface as kDamaged with the file's name.
      const ScopedEnvironment abort("TOLVAR_READ_WORKBOOK_TEST_ABORT");
      const std::string message =
          ErrorOf([&] { ReadWorkbookFirstSheetInChild(book, c.format); }, ErrorKind::kDamaged);
      EXPECT_NE(message.find(std::string(c.name) +
                             "\" dosyası okunamadı: çalışma kitabı okunurken okuyucu "
                             "program çöktü"),
                std::string::npos)
          << message;
    }
    {
      const ScopedEnvironment hang("TOLVAR_READ_WORKBOOK_TEST_HANG");
      // With the 300 ms limit passed here, a hanging child must end in kTimeout rather than
      // stalling the test.
      ErrorOf(
          [&] { ReadWorkbookFirstSheetInChild(book, c.format, std::chrono::milliseconds(300)); },
          ErrorKind::kTimeout);
    }
    // Once both variables are unset again, the same book reads normally: a text cell and a number
    // cell read as a double.
    const auto cells = ReadWorkbookFirstSheetInChild(book, c.format);
    ASSERT_EQ(cells.size(), 2u) << c.kind;
    EXPECT_EQ(cells[0].text, "GTIN");
    EXPECT_EQ(cells[1].number, 8697929010313.0);
  }
  // 4096 'x' bytes named .xls must be refused with a message naming the Excel 97-2003 format.
  const fs::path notBook = dir.Write("not.xls", std::string(4096, 'x'));
  EXPECT_NE(ErrorOf([&] { ReadWorkbookFirstSheetInChild(notBook, WorkbookFormat::kXls); },
                    ErrorKind::kDamaged)
                .find("Excel 97-2003"),
            std::string::npos);
}

// The reader's refusal in the child is the error it gives in process: same kind, message and
// detail.
TEST(WorkbookChildReader, XlsxRefusedAsInProcess) {
  const ScratchDir dir;
  const fs::path good = MakeWorkbook(dir, "xlsx", "good.xlsx", R"([["GTIN"],[8697929010313]])");
  const std::string octets = FileBytes(good);
  // A cut file with a non-ASCII name and a text file named .xlsx. The child is tried only after
  // the in-process read has thrown, and the two errors must agree in kind, message and detail.
  for (const fs::path& file : {dir.Write("yarım İlaç.xlsx", octets.substr(0, octets.size() / 2)),
                               dir.Write("text.xlsx", "GTIN;DSFZARAR\r\n")}) {
    try {
      ReadXlsxFirstSheet(file);
      ADD_FAILURE() << "read in process";
    } catch (const Error& inProcess) {
      try {
        ReadWorkbookFirstSheetInChild(file, WorkbookFormat::kXlsx);
        ADD_FAILURE() << "read in the child";
      } catch (const Error& child) {
        EXPECT_EQ(child.kind(), inProcess.kind());
        EXPECT_EQ(child.message(), inProcess.message());
        EXPECT_EQ(child.detail(), inProcess.detail());
      }
    }
  }
}

TEST(WorkbookChildReader, OutputThatIsCutOrMalformedIsRefused) {
  // Each text is cut before its closing E line, puts E first, carries text that is not
  // hexadecimal, or is otherwise malformed, and each must be refused as kDamaged.
  for (const char* output :
       {"", "N\t1\t0\t5\n", "N\t1\t0\t5\nE", "T\t1\t0\tzz\nE\n", "N\t0\t0\t5\nE\n",
        "E\nN\t1\t0\t5\n", "R\t99\t61\t\n", "R\t8\tzz\t\n", "R\t8\t\t\n"}) {
    ErrorOf([&] { ParseWorkbookReaderOutput(output, "w.xls"); }, ErrorKind::kDamaged);
  }
  const SheetCells cells = ParseWorkbookReaderOutput("T\t2\t1\t4fc49f\nE\n", "w.xls");
  ASSERT_EQ(cells.size(), 1u);
  EXPECT_EQ(cells[0].text, "O\xC4\x9F");
  EXPECT_EQ(CellName(cells[0].row, cells[0].column), "B2");
  // A refusal: kind kAccessDenied (2), the reason and the detail in hexadecimal.
  try {
    ParseWorkbookReaderOutput("R\t2\t646f737961739120\t6e6f\n", "w.xlsx");
    ADD_FAILURE() << "no error";
  } catch (const Error& e) {
    EXPECT_EQ(e.kind(), ErrorKind::kAccessDenied);
    // The file's name, quoted, is put in front of the decoded reason.
    EXPECT_EQ(e.message(), "\"w.xlsx\" dosyas\x91 ");
    EXPECT_EQ(e.detail(), "no");
  }
}

TEST(ReferenceListFile, ReadsCodesWithOrWithoutHeader) {
  const ScratchDir dir;
  const std::vector<std::string> expected = {"8697929010313", "8690130005550"};
  // Three forms must give the same two codes. The first has a quoted header and CRLF. The second
  // has no header, LF, a leading space, a 14-digit code and a blank line. The third has a
  // lowercase header, a quoted code and no final break.
  for (const char* content :
       {"\"GTIN\"\r\n8697929010313\r\n8690130005550\r\n", "8697929010313\n 08690130005550\n\n",
        "gtin\r\n\"8697929010313\"\r\n8690130005550"}) {
    EXPECT_EQ(ReadReferenceListFile(dir.Write("l.csv", content)), expected) << content;
  }
  // With a header requested, the writer gives the first form: a quoted "GTIN" and CRLF after every
  // line.
  EXPECT_EQ(ReferenceListFileText(expected, true),
            "\"GTIN\"\r\n8697929010313\r\n8690130005550\r\n");
  const std::string message = ErrorOf(
      [&] {
        ReadReferenceListFile(dir.Write("b.csv", "GTIN\r\n8697929010313\r\n8690130005551\r\n"));
      },
      ErrorKind::kDamaged);
  EXPECT_NE(message.find("satır 3: barkodun kontrol hanesi yanlış (\"8690130005551\")"),
            std::string::npos)
      << message;
}

TEST(DataSetChecks, NameDateAndRate) {
  for (const char* name : {"2013 Ocak", "Ekim-2014 (2)"}) EXPECT_NO_THROW(CheckDataSetName(name));
  // Names refused: empty, "." and "..", 65 characters, and names holding a slash, colon, question
  // mark, tab or double quote. Exactly 64 characters is accepted.
  for (const std::string& name : {std::string(), std::string("."), std::string(".."),
                                  std::string(65, 'a'), std::string("a/b"), std::string("a:b"),
                                  std::string("a?"), std::string("a\tb"), std::string("a\"b")}) {
    ErrorOf([&] { CheckDataSetName(name); }, ErrorKind::kInvalidArgument);
  }
  EXPECT_NO_THROW(CheckDataSetName(std::string(64, 'a')));
  // 2012 is a leap year, so its 29 February passes while 2013's is refused. One-digit months,
  // day-first order and the empty text are refused too.
  EXPECT_NO_THROW(CheckDataSetDate("2012-02-29"));
  for (const char* date : {"2013-02-29", "2013-13-01", "2013-1-01", "13-01-2013", ""}) {
    ErrorOf([&] { CheckDataSetDate(date); }, ErrorKind::kInvalidArgument);
  }
  // The VAT rate is checked as the closed range 0 to 100.
  EXPECT_NO_THROW(CheckVatRate(0));
  EXPECT_NO_THROW(CheckVatRate(100));
  ErrorOf([] { CheckVatRate(101); }, ErrorKind::kInvalidArgument);
  ErrorOf([] { CheckVatRate(-1); }, ErrorKind::kInvalidArgument);
}

// The four files of a small set.
DataSetSources WriteSources(const ScratchDir& dir, const std::string& both) {
  // The price-cut and kki lists share only 8690130005550, so a both-list holding just that code
  // matches their intersection. Any other content is warned about, as the intersection test below
  // shows.
  return {dir.Write("fiyat.csv", "GTIN;DSFZARAR\r\n8697929010313;6,67355\r\n8690130005550;0.1\r\n"),
          dir.Write("dusen.csv", "GTIN\r\n8697929010313\r\n8690130005550\r\n"),
          dir.Write("kki.csv", "8690130005550\n8690130049196\n"), dir.Write("both.csv", both)};
}

TEST(DataSetStore, StoredSetLoadsBackBitForBit) {
  const ScratchDir sources;
  const ScratchDir work;
  DataSet set;
  EXPECT_TRUE(
      ReadDataSet(WriteSources(sources, "8690130005550\r\n"), "Ekim 2013", "2013-10-01", 8, set)
          .empty());
  // The set is stored under Veri/<name>. The price-cut list is rewritten in the stored form with a
  // quoted header, not copied from its source.
  const fs::path folder = StoreDataSet(work.path(), set, false);
  EXPECT_EQ(folder, work.path() / "Veri" / "Ekim 2013");
  EXPECT_EQ(FileBytes(folder / "fiyati_dusenler.csv"),
            "\"GTIN\"\r\n8697929010313\r\n8690130005550\r\n");
  const DataSet back = LoadDataSet(folder);
  EXPECT_EQ(back.name, set.name);
  EXPECT_EQ(back.date, "2013-10-01");
  EXPECT_EQ(back.vatRate, 8);
  ASSERT_EQ(back.prices.size(), set.prices.size());
  for (std::size_t i = 0; i < set.prices.size(); ++i) {
    EXPECT_EQ(back.prices[i].code, set.prices[i].code);
    EXPECT_EQ(std::bit_cast<std::uint64_t>(back.prices[i].price),
              std::bit_cast<std::uint64_t>(set.prices[i].price));
  }
  EXPECT_EQ(back.priceCut, set.priceCut);
  EXPECT_EQ(back.kki, set.kki);
  EXPECT_EQ(back.bothCauses, set.bothCauses);

  // The same name again: refused, then replaced whole when asked.
  const std::string message =
      ErrorOf([&] { StoreDataSet(work.path(), set, false); }, ErrorKind::kInvalidArgument);
  EXPECT_NE(message.find("zaten var"), std::string::npos);
  set.vatRate = 18;
  StoreDataSet(work.path(), set, true);
  EXPECT_EQ(LoadDataSet(folder).vatRate, 18);
  EXPECT_EQ(std::distance(fs::directory_iterator(work.path() / "Veri"), fs::directory_iterator()),
            1);
}

TEST(DataSetStore, AnInterruptedStoreLeavesNoTrace) {
  const ScratchDir sources;
  const ScratchDir work;
  DataSet set;
  ReadDataSet(WriteSources(sources, "8690130005550\r\n"), "Kasim", "2013-11-01", 8, set);
  StoreDataSet(work.path(), set, false);
  const std::string before = FileBytes(work.path() / "Veri" / "Kasim" / "veri_seti.txt");
  for (const bool replace : {false, true}) {
    set.name = replace ? "Kasim" : "Aralik";
    // The rate is changed so that a half-replaced set would differ from the saved bytes.
    set.vatRate = 1;
    int calls = 0;
    const auto stopAtThird = [&] {
      // The third call of the callback throws kCancelled, stopping the store partway.
      if (++calls == 3) throw Error(ErrorKind::kCancelled, "durduruldu");
    };
    ErrorOf([&] { StoreDataSet(work.path(), set, replace, stopAtThird); }, ErrorKind::kCancelled);
    std::vector<fs::path> left;
    for (const auto& entry : fs::directory_iterator(work.path() / "Veri"))
      left.push_back(entry.path());
    // Whether storing under the new name "Aralik" or replacing "Kasim", only the old "Kasim"
    // folder may remain, with its veri_seti.txt byte for byte as before.
    EXPECT_EQ(left, std::vector<fs::path>{work.path() / "Veri" / "Kasim"});
    EXPECT_EQ(FileBytes(work.path() / "Veri" / "Kasim" / "veri_seti.txt"), before);
  }
}

TEST(DataSetStore, ABothListThatIsNotTheIntersectionIsWarnedAbout) {
  const ScratchDir sources;
  DataSet set;
  const auto warnings =
      ReadDataSet(WriteSources(sources, "8697929010313\r\n"), "A", "2013-10-01", 8, set);
  ASSERT_EQ(warnings.size(), 1u);
  const std::string warning = Cp1254ToUtf8(warnings[0]);
  EXPECT_NE(warning.find("both.csv"), std::string::npos) << warning;
  EXPECT_NE(warning.find("1 kod eksik, 1 kod iki listede birden değil"), std::string::npos)
      << warning;
}

// The carried data's own files as a data set folder classify and price as the carried data.
TEST(DataSetReferenceData, TheCarriedFilesGiveWhatTheCarriedDataGives) {
  const ScratchDir folder;
  // The four carried files are copied into a plain folder and loaded as a set with VAT 8.
  for (const char* name : {"dsf_fiyat_listesi.xls", "fiyati_dusenler.csv", "kki_si_artanlar.csv",
                           "fiyati_dusenler_kki_si_artanlar.csv"}) {
    fs::copy_file(kSource / "data" / name, folder.path() / name);
  }
  std::vector<std::string> warnings;
  DataSetReferenceData fromSet(LoadDataSetFolder(folder.path(), 8, &warnings));
  EXPECT_EQ(fromSet.vatRate(), 8);
  // The carried list gives one code twice, with the same price both times.
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(Cp1254ToUtf8(warnings[0]).find("8699312646246"), std::string::npos);

  EmbeddedReferenceData carried(EmbeddedStore());
  const ScratchDir work;
  LossTables fromSetTables;
  LossTables carriedTables;
  fromSet.ImportPrices(fromSetTables.memFiyatListesi, work.path() / "set.xls");
  carried.ImportPrices(carriedTables.memFiyatListesi, work.path() / "carried.xls");
  const MemTable& a = fromSetTables.memFiyatListesi;
  const MemTable& b = carriedTables.memFiyatListesi;
  // The carried rows, each code's later rows left out.
  std::set<std::string> seen;
  int row = 0;
  for (int r = 0; r < b.RecordCount(); ++r) {
    // A code already seen in the carried table is skipped, because the set keeps only each code's
    // first row. row walks the set's table in step with the carried table.
    if (!seen.insert(b.Text(r, price_field::kBarkod)).second) continue;
    ASSERT_LT(row, a.RecordCount());
    EXPECT_EQ(a.Text(row, price_field::kBarkod), b.Text(r, price_field::kBarkod));
    EXPECT_EQ(std::bit_cast<std::uint64_t>(a.Float(row, price_field::kFiyat)),
              std::bit_cast<std::uint64_t>(b.Float(r, price_field::kFiyat)));
    ++row;
  }
  // The set's table must hold no rows beyond the carried table's first rows.
  EXPECT_EQ(row, a.RecordCount());
  // The set writes its prices as stored CSV text, even under an .xls name.
  EXPECT_EQ(FileBytes(work.path() / "set.xls"), PriceListCsvText(fromSet.dataSet().prices));

  for (const ReferenceListKind kind :
       {ReferenceListKind::kPriceCut, ReferenceListKind::kKki, ReferenceListKind::kBothCauses}) {
    // For each list kind, the set and the carried data must write identical files.
    fromSet.WriteReferenceList(kind, work.path() / "set.csv");
    carried.WriteReferenceList(kind, work.path() / "carried.csv");
    EXPECT_EQ(FileBytes(work.path() / "set.csv"), FileBytes(work.path() / "carried.csv"));
  }
}

}  // namespace
}  // namespace tolvar
