// The workbook writer, checked through what independent readers find in the file.
#include "output/xls/xls_workbook_writer.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <iostream>
#include <map>

#include "output/xls/biff8_records.h"
#include "output/xls/cell_buffer_sheet.h"
#include "output/xls/xlsx_workbook_writer.h"
#include "tests/output/attempt.h"
#include "tests/core/temp_dir.h"
#include "tests/output/xls_readers.h"

namespace tolvar::test {
namespace {

const QString kMoney = QStringLiteral(",0.00;-,0.00");

CellBufferSheet TurkishSheet() {
  CellBufferSheet sheet;
  sheet.name = QStringLiteral("Stok Zarar Listesi");
  sheet.columns = {{QStringLiteral("Sıra No"), {}, QStringLiteral("#")},
                   {QStringLiteral("Firma Adı"), {}, {}},
                   {QStringLiteral("Barkod"), {}, {}},
                   {QStringLiteral("Fiyat"), kMoney, kMoney}};
  sheet.rows = {
      {SheetCell::Number(1), SheetCell::Text(QStringLiteral("Şifa İlaç Ğıda Çöüş")),
       SheetCell::Text(QStringLiteral("08697929010313")), SheetCell::Number(1234.5)},
      {SheetCell::Number(2), SheetCell::Text(QStringLiteral("Abdi İbrahim")),
       SheetCell::Text(QStringLiteral("08690000000001")), SheetCell::Number(-7.2074)},
      {SheetCell::Number(3), SheetCell::Text(QStringLiteral("Abdi İbrahim")), SheetCell::Empty(),
       SheetCell::Number(0.1)},
  };
  sheet.footer = {SheetCell::Number(3), SheetCell::Empty(), SheetCell::Empty(),
                  SheetCell::Number(1234.5 - 7.2074 + 0.1)};
  return sheet;
}

std::vector<std::vector<ReadCell>> ExpectedTurkishRows() {
  return {{TextCell("Sıra No"), TextCell("Firma Adı"), TextCell("Barkod"), TextCell("Fiyat")},
          {NumberCell(1), TextCell("Şifa İlaç Ğıda Çöüş"), TextCell("08697929010313"),
           NumberCell(1234.5)},
          {NumberCell(2), TextCell("Abdi İbrahim"), TextCell("08690000000001"),
           NumberCell(-7.2074)},
          {NumberCell(3), TextCell("Abdi İbrahim"), EmptyCell(), NumberCell(0.1)},
          {NumberCell(3), EmptyCell(), EmptyCell(), NumberCell(1234.5 - 7.2074 + 0.1)}};
}

std::string Describe(const std::vector<std::vector<ReadCell>>& rows) {
  std::string out;
  for (const auto& row : rows) {
    for (const auto& cell : row) {
      out += cell.kind == ReadCell::Kind::kText     ? "'" + cell.text + "' "
             : cell.kind == ReadCell::Kind::kNumber ? std::to_string(cell.number) + " "
                                                    : "_ ";
    }
    out += "\n";
  }
  return out;
}

void Write(const SheetSource& sheet, const std::filesystem::path& file) {
  XlsWorkbookWriter writer;
  ASSERT_NO_THROW(writer.Write(sheet, file));
}

TEST(XlsWorkbookWriter, TurkishTextNumbersAndFooterReadBackByBothReaders) {
  TempDir dir;
  const auto file = dir.path() / "liste.xls";
  Write(TurkishSheet(), file);

  for (const ReadWorkbook& book : {ReadWithFreeXl(file), ReadWithXlrd(file)}) {
    ASSERT_EQ(book.error, "");
    ASSERT_EQ(book.sheets.size(), 1u);
    EXPECT_EQ(book.sheets[0].name, "Stok Zarar Listesi");
    EXPECT_EQ(book.sheets[0].rows, ExpectedTurkishRows()) << Describe(book.sheets[0].rows);
  }

  const ReadSheet sheet = ReadWithXlrd(file).sheets.at(0);
  // Number formats as the window shows them, in Excel's language; captions and footer bold.
  EXPECT_EQ(sheet.rows[1][3].format, "#,##0.00;-#,##0.00");
  EXPECT_EQ(sheet.rows[4][3].format, "#,##0.00;-#,##0.00");
  EXPECT_EQ(sheet.rows[4][0].format, "#");
  EXPECT_EQ(sheet.rows[1][0].format, "General");
  EXPECT_EQ(sheet.captionBold, std::vector<bool>(4, true));
  // Widths fit the longest content: the firm name is the widest, "Fiyat" still fits 1,234.50.
  ASSERT_EQ(sheet.widths.size(), 4u);
  EXPECT_GE(sheet.widths[1], 19 * 256);
  EXPECT_GE(sheet.widths[3], 8 * 256);
  EXPECT_LT(sheet.widths[3], sheet.widths[1]);
}

TEST(XlsWorkbookWriter, WithoutRowsOnlyTheCaptions) {
  TempDir dir;
  CellBufferSheet sheet = TurkishSheet();
  sheet.rows.clear();
  Write(sheet, dir.path() / "bos.xls");
  for (const ReadWorkbook& book :
       {ReadWithFreeXl(dir.path() / "bos.xls"), ReadWithXlrd(dir.path() / "bos.xls")}) {
    ASSERT_EQ(book.error, "");
    ASSERT_EQ(book.sheets.size(), 1u);
    EXPECT_EQ(book.sheets[0].rows,
              std::vector<std::vector<ReadCell>>{ExpectedTurkishRows().front()});
  }
}

TEST(XlsWorkbookWriter, NumbersKeepEveryBitWhetherRkOrNumber) {
  const std::vector<double> values = {0.0,   -0.0, 1.0,   -1.0,        536870911.0, -536870912.0,
                                      5e8 + 0.5, 1234.56, 7.2074, 0.1, 1e300,       -123456789.125,
                                      2.5,   1e-300};
  for (double v : values) {
    std::uint32_t rk = 0;
    if (biff8::EncodeRk(v, &rk)) {
      EXPECT_EQ(std::bit_cast<std::uint64_t>(biff8::DecodeRk(rk)), std::bit_cast<std::uint64_t>(v))
          << v;
    }
  }
  std::uint32_t rk = 0;
  EXPECT_TRUE(biff8::EncodeRk(12, &rk));
  EXPECT_EQ(rk, (12u << 2) | 2u);
  EXPECT_TRUE(biff8::EncodeRk(1234.56, &rk));  // 123456 hundredths
  EXPECT_EQ(rk, (123456u << 2) | 3u);
  EXPECT_FALSE(biff8::EncodeRk(7.2074, &rk));  // needs a full NUMBER

  CellBufferSheet sheet;
  sheet.columns = {{QStringLiteral("Değer"), {}, {}}};
  for (double v : values) sheet.rows.push_back({SheetCell::Number(v)});
  TempDir dir;
  Write(sheet, dir.path() / "sayi.xls");
  for (const ReadWorkbook& book :
       {ReadWithFreeXl(dir.path() / "sayi.xls"), ReadWithXlrd(dir.path() / "sayi.xls")}) {
    ASSERT_EQ(book.error, "");
    const auto& rows = book.sheets.at(0).rows;
    ASSERT_EQ(rows.size(), values.size() + 1);
    for (std::size_t i = 0; i < values.size(); ++i) {
      EXPECT_EQ(rows[i + 1][0].number, values[i]) << i;
    }
  }
}

// Strings of every length around the record limit, compressed and 16-bit, some longer than one
// record: every one comes back whole, and the EXTSST index points at string starts. FreeXL
// (1.0.6) cuts strings that span more than two records short, so the longest strings are read
// back by xlrd alone (LibreOffice reads them whole too); the detail list's texts are at most
// 100 characters.
TEST(XlsWorkbookWriter, SharedStringsSplitAcrossContinueRecordsReadBackWhole) {
  CellBufferSheet sheet;
  sheet.columns = {{QStringLiteral("Metin"), {}, {}}};
  std::vector<QString> texts;
  for (int i = 0; i < 3000; ++i) {
    const int length = 1 + (i * 37) % 301;
    const QString unit = i % 3 == 0 ? QStringLiteral("ş") : QStringLiteral("a");
    texts.push_back(QString::number(i) + QStringLiteral("-") + unit.repeated(length));
  }
  texts.push_back(QStringLiteral("İ").repeated(5000));  // 10,000 bytes: two records
  texts.push_back(QStringLiteral("x").repeated(7000));
  const std::size_t readByBoth = texts.size();
  texts.push_back(QStringLiteral("İ").repeated(20000));
  texts.push_back(QStringLiteral("x").repeated(20000));
  texts.push_back(QStringLiteral("y").repeated(40000));  // cut to a cell's 32,767 characters
  for (const QString& t : texts) sheet.rows.push_back({SheetCell::Text(t)});

  VectorByteSink stream;
  WriteWorkbookStream(sheet, stream);
  // Walk the records: every CONTINUE of the SST starts either a new string or the option byte
  // of a continued one; every EXTSST bucket points at a string's length.
  const auto& b = stream.bytes;
  auto u16 = [&](std::size_t at) { return static_cast<unsigned>(b[at] | (b[at + 1] << 8)); };
  auto u32 = [&](std::size_t at) { return u16(at) | (u16(at + 2) << 16); };
  std::size_t at = 0;
  std::size_t sstRecords = 0;
  std::vector<std::size_t> bucketTargets;
  while (at + 4 <= b.size()) {
    const unsigned id = u16(at);
    const unsigned length = u16(at + 2);
    ASSERT_LE(length, 8224u);
    if (id == biff8::kSst || id == biff8::kContinue) ++sstRecords;
    if (id == biff8::kExtSst) {
      for (std::size_t k = at + 6; k + 8 <= at + 4 + length; k += 8) {
        bucketTargets.push_back(u32(k));
        EXPECT_EQ(u32(k) - u16(k + 4), [&] {  // the offset counts from the record's header
          std::size_t r = 0;
          while (r + 4 + u16(r + 2) <= u32(k)) r += 4 + u16(r + 2);
          return r;
        }());
      }
    }
    if (id == biff8::kEof && at > 0) break;  // the first EOF after the globals' SST
    at += 4 + length;
  }
  EXPECT_GT(sstRecords, 30u);
  ASSERT_FALSE(bucketTargets.empty());
  // The first bucket is the first string: "Metin" is added first, 5 characters, compressed.
  EXPECT_EQ(u16(bucketTargets[0]), 5u);
  EXPECT_EQ(b[bucketTargets[0] + 2], 0u);

  TempDir dir;
  // FreeXL gives up on the whole file when it holds the longest strings, so those go into a
  // second workbook.
  CellBufferSheet shorter = sheet;
  shorter.rows.resize(readByBoth);
  Write(shorter, dir.path() / "metin.xls");
  Write(sheet, dir.path() / "uzun.xls");
  const std::vector<std::pair<ReadWorkbook, std::size_t>> books = {
      {ReadWithFreeXl(dir.path() / "metin.xls"), readByBoth},
      {ReadWithXlrd(dir.path() / "metin.xls"), readByBoth},
      {ReadWithXlrd(dir.path() / "uzun.xls"), texts.size()}};
  for (const auto& [book, count] : books) {
    ASSERT_EQ(book.error, "");
    const auto& rows = book.sheets.at(0).rows;
    ASSERT_EQ(rows.size(), count + 1);
    for (std::size_t i = 0; i < count; ++i) {
      const std::string expected = texts[i].left(32767).toStdString();
      ASSERT_EQ(rows[i + 1][0].text, expected) << "row " << i;
    }
  }
}

// 100,000 rows: past the 65,536 rows of a sheet the rows go on on a second sheet under the
// captions again; nothing is lost and the footer closes the last sheet.
TEST(XlsWorkbookWriter, HundredThousandRowsContinueOnASecondSheet) {
  constexpr int kRows = 100000;
  CellBufferSheet sheet;
  sheet.name = QStringLiteral("Stok Zarar Listesi");
  sheet.columns = {{QStringLiteral("Sıra No"), {}, QStringLiteral("#")},
                   {QStringLiteral("Seri No"), {}, {}},
                   {QStringLiteral("Ürün Adı"), {}, {}},
                   {QStringLiteral("Fiyat"), kMoney, kMoney}};
  double sum = 0;
  for (int i = 0; i < kRows; ++i) {
    const double price = (i % 9973) * 1.0001 + 0.0017;
    sum += price;
    sheet.rows.push_back({SheetCell::Number(i + 1),
                          SheetCell::Text(QStringLiteral("SN%1ğ").arg(i, 9, 10, QChar(u'0'))),
                          SheetCell::Text(QStringLiteral("İlaç %1").arg(i % 500)),
                          SheetCell::Number(price)});
  }
  sheet.footer = {SheetCell::Number(kRows), {}, {}, SheetCell::Number(sum)};
  TempDir dir;
  const auto file = dir.path() / "buyuk.xls";
  std::vector<std::pair<int, int>> progress;
  XlsWorkbookWriter writer;
  ASSERT_NO_THROW(writer.Write(sheet, file, [&](int done, int total) {
    progress.emplace_back(done, total);
  }));
  ASSERT_FALSE(progress.empty());
  EXPECT_EQ(progress.back(), std::make_pair(2 * (kRows + 1), 2 * (kRows + 1)));

  for (const ReadWorkbook& book : {ReadWithFreeXl(file), ReadWithXlrd(file)}) {
    ASSERT_EQ(book.error, "");
    ASSERT_EQ(book.sheets.size(), 2u);
    EXPECT_EQ(book.sheets[0].name, "Stok Zarar Listesi");
    EXPECT_EQ(book.sheets[1].name, "Stok Zarar Listesi (2)");
    ASSERT_EQ(book.sheets[0].rows.size(), 65536u);
    ASSERT_EQ(book.sheets[1].rows.size(), static_cast<std::size_t>(kRows - 65535 + 1 + 1));
    int next = 0;
    for (const ReadSheet& s : book.sheets) {
      EXPECT_EQ(s.rows[0][1], TextCell("Seri No"));
      for (std::size_t r = 1; r < s.rows.size() && next < kRows; ++r, ++next) {
        const auto& row = s.rows[r];
        const auto& want = sheet.rows[static_cast<std::size_t>(next)];
        ASSERT_EQ(row[0].number, want[0].number) << next;
        ASSERT_EQ(row[1].text, want[1].text.toStdString()) << next;
        ASSERT_EQ(row[2].text, want[2].text.toStdString()) << next;
        ASSERT_EQ(row[3].number, want[3].number) << next;
      }
    }
    EXPECT_EQ(next, kRows);
    EXPECT_EQ(book.sheets[1].rows.back()[0].number, kRows);
    EXPECT_EQ(book.sheets[1].rows.back()[3].number, sum);
  }
}

// Splits CSV lines into fields ("" quotes a quote).
std::vector<std::vector<std::string>> ParseCsv(const std::string& text) {
  std::vector<std::vector<std::string>> rows(1);
  std::string field;
  bool quoted = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (quoted) {
      if (c == '"' && i + 1 < text.size() && text[i + 1] == '"') {
        field += '"';
        ++i;
      } else if (c == '"') {
        quoted = false;
      } else {
        field += c;
      }
    } else if (c == '"') {
      quoted = true;
    } else if (c == ',') {
      rows.back().push_back(field);
      field.clear();
    } else if (c == '\n') {
      rows.back().push_back(field);
      field.clear();
      rows.emplace_back();
    } else if (c != '\r') {
      field += c;
    }
  }
  if (!field.empty() || !rows.back().empty()) rows.back().push_back(field);
  if (rows.back().empty()) rows.pop_back();
  return rows;
}

// LibreOffice opens the workbook and shows every cell as the window would: the numbers in
// their display formats, the texts as they are.
TEST(XlsWorkbookWriter, LibreOfficeShowsTheCellsInTheirFormats) {
  TempDir dir;
  const auto file = dir.path() / "liste.xls";
  Write(TurkishSheet(), file);
  // Its own profile, so that runs side by side do not meet. LibreOffice shows numbers with its
  // own locale's separators: it runs under the C locale, which writes them as the window does.
  const std::string command =
      "LC_ALL=C.UTF-8 LANG=C.UTF-8 soffice -env:UserInstallation=file://" + (dir.path() / "profil").string() +
      " --headless --convert-to 'csv:Text - txt - csv (StarCalc):44,34,76,1,,1033,false,true,"
      "true' --outdir '" + dir.path().string() + "' '" + file.string() + "' >'" +
      (dir.path() / "soffice.log").string() + "' 2>&1";
  ASSERT_EQ(std::system(command.c_str()), 0) << FileBytes(dir.path() / "soffice.log");
  const auto rows = ParseCsv(FileBytes(dir.path() / "liste.csv"));
  const std::vector<std::vector<std::string>> expected = {
      {"Sıra No", "Firma Adı", "Barkod", "Fiyat"},
      {"1", "Şifa İlaç Ğıda Çöüş", "08697929010313", "1,234.50"},
      {"2", "Abdi İbrahim", "08690000000001", "-7.21"},
      {"3", "Abdi İbrahim", "", "0.10"},
      {"3", "", "", "1,227.39"},
  };
  EXPECT_EQ(rows, expected) << FileBytes(dir.path() / "liste.csv");
}

// A source that fails half way, as a model could.
class FailingSheet : public CellBufferSheet {
 public:
  SheetCell Cell(int row, int column) const override {
    if (++reads_ > failAfter) throw std::runtime_error("kaynak okunamadı");
    return CellBufferSheet::Cell(row, column);
  }
  int failAfter = 0;

 private:
  mutable int reads_ = 0;
};

std::vector<std::string> FolderNames(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

TEST(XlsWorkbookWriter, AFailedWriteLeavesTheExistingFileAndNoTemporary) {
  TempDir dir;
  const auto file = dir.path() / "liste.xls";
  dir.Write("liste.xls", "eski içerik");

  FailingSheet sheet;
  static_cast<CellBufferSheet&>(sheet) = TurkishSheet();
  sheet.failAfter = 12 + 5;  // in the second pass
  XlsWorkbookWriter writer;
  const test::Outcome failure = test::Attempt([&] { writer.Write(sheet, file); });
  EXPECT_FALSE(failure.ok);
  EXPECT_EQ(failure.kind, ErrorKind::kIoError);
  EXPECT_NE(failure.message.indexOf(QString::fromStdString(file.string())), -1);
  EXPECT_EQ(FileBytes(file), "eski içerik");
  EXPECT_EQ(FolderNames(dir.path()), std::vector<std::string>{"liste.xls"});

  // A folder in place of the target: nothing can replace it, and nothing is left behind.
  std::filesystem::create_directory(dir.path() / "klasor.xls");
  dir.Write("klasor.xls/icinde", "x");
  const test::Outcome onFolder =
      test::Attempt([&] { writer.Write(TurkishSheet(), dir.path() / "klasor.xls"); });
  EXPECT_FALSE(onFolder.ok);
  EXPECT_EQ(onFolder.kind, ErrorKind::kIsFolder);
  EXPECT_NE(onFolder.message.indexOf(QStringLiteral("bu adda bir klasör var")), -1);
  EXPECT_EQ(FolderNames(dir.path()), (std::vector<std::string>{"klasor.xls", "liste.xls"}));

  // A missing folder.
  const test::Outcome noFolder =
      test::Attempt([&] { writer.Write(TurkishSheet(), dir.path() / "yok" / "liste.xls"); });
  EXPECT_FALSE(noFolder.ok);
  EXPECT_EQ(noFolder.kind, ErrorKind::kFileNotFound);
  EXPECT_NE(noFolder.message.indexOf(QStringLiteral("klasör bulunamadı")), -1);

  // A success replaces the old file.
  Write(TurkishSheet(), file);
  EXPECT_EQ(ReadWithFreeXl(file).sheets.at(0).rows, ExpectedTurkishRows());
}

// A folder the user may not write into: the write fails at the start and the existing file is
// untouched. Root may write anywhere, so the attempt runs as "nobody" then.
TEST(XlsWorkbookWriter, AFolderThatCannotBeWrittenKeepsTheExistingFile) {
  TempDir dir;
  const auto folder = dir.path() / "salt-okunur";
  std::filesystem::create_directory(folder);
  const auto file = folder / "liste.xls";
  std::ofstream(file) << "eski";
  ::chmod(dir.path().c_str(), 0755);
  ::chmod(folder.c_str(), 0555);

  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(90);
    XlsWorkbookWriter writer;
    const test::Outcome attempt = test::Attempt([&] { writer.Write(TurkishSheet(), file); });
    ::_exit(attempt.ok ? 91 : static_cast<int>(attempt.kind));
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), static_cast<int>(ErrorKind::kAccessDenied));
  EXPECT_EQ(FileBytes(file), "eski");
  ::chmod(folder.c_str(), 0755);
  EXPECT_EQ(FolderNames(folder), std::vector<std::string>{"liste.xls"});
}

}  // namespace

// A sheet wider than the format holds is refused by kind, naming the file, and nothing is
// written: the .xls holds 256 columns, the .xlsx 16,384.
TEST(XlsWorkbookWriter, TooManyColumnsIsAnErrorOfItsOwnKind) {
  TempDir dir;
  CellBufferSheet wide = TurkishSheet();
  wide.columns.resize(257, {QStringLiteral("Sütun"), {}, {}});
  const auto xls = dir.path() / "genis.xls";
  const test::Outcome failure = test::Attempt([&] { XlsWorkbookWriter().Write(wide, xls); });
  EXPECT_FALSE(failure.ok);
  EXPECT_EQ(failure.kind, ErrorKind::kTooManyColumns);
  EXPECT_TRUE(failure.message.contains(QString::fromStdString(xls.string())))
      << failure.message.toStdString();
  EXPECT_TRUE(failure.message.contains(QStringLiteral("en çok 256 sütun")))
      << failure.message.toStdString();
  EXPECT_FALSE(std::filesystem::exists(xls));

  // The newer format takes them.
  ASSERT_NO_THROW(XlsxWorkbookWriter().Write(wide, dir.path() / "genis.xlsx"));
  wide.columns.resize(XlsxWorkbookWriter::kMaxColumns + 1, {QStringLiteral("Sütun"), {}, {}});
  const auto xlsx = dir.path() / "daha_genis.xlsx";
  const test::Outcome wider = test::Attempt([&] { XlsxWorkbookWriter().Write(wide, xlsx); });
  EXPECT_EQ(wider.kind, ErrorKind::kTooManyColumns) << wider.message.toStdString();
  EXPECT_FALSE(std::filesystem::exists(xlsx));
}

}  // namespace tolvar::test
