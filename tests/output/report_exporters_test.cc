// The HTML, CSV, text and Excel writers, read back by independent readers.
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <QFile>
#include <QJsonArray>

#include <cmath>
#include <memory>

#include <gtest/gtest.h>

#include "output/export/csv_report_exporter.h"
#include "output/export/html_report_exporter.h"
#include "output/export/report_exporter_factory.h"
#include "output/export/report_formats.h"
#include "output/export/text_report_exporter.h"
#include "output/export/xlsx_report_exporter.h"
#include "tests/output/attempt.h"
#include "tests/core/temp_dir.h"
#include "tests/output/read_back.h"
#include "tests/output/report_builder.h"
#include "tests/output/xls_readers.h"

namespace tolvar {
namespace {

using test::BuildReport;
using test::FileBytes;
using test::NumberedFirms;
using test::ReadBack;
using test::TempDir;
using test::TestFirm;

// A firm name that breaks careless writers: markup, the separator, quotes, a formula.
const QString kNastyName = QStringLiteral("=HYPERLINK(\"x\");<b>Ağır & Şık</b>");

// One plain name, plus four names that start with characters a spreadsheet reads as formulas (=,
// +, -, @). The amounts sum to 1371.44.
std::vector<TestFirm> TurkishFirms() {
  return {{QStringLiteral("Çağlayan İlaç Sanayi"), 12, 1234.5},
          {kNastyName, 3, 56.78},
          {QStringLiteral("+90 Ecza"), 1, 0.1},
          {QStringLiteral("-ÖZEL- Ürün"), 2, 9.99},
          {QStringLiteral("@ışık"), 7, 70.07}};
}

// Reads the whole file and decodes it as UTF-8, so the test fails on any other encoding of the
// Turkish letters.
QString Utf8File(const std::filesystem::path& file) {
  const std::string bytes = FileBytes(file);
  return QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

TEST(CsvReportExporter, TurkishTextAndNastyNamesReadBackAsWritten) {
  TempDir dir;
  const auto file = dir.path() / "fatura.csv";
  const PreparedReport report = BuildReport(TurkishFirms());
  CsvReportExporter exporter;
  ASSERT_NO_THROW(exporter.Write(report, file));

  // read_back.py reports whether the file starts with a byte order mark and gives every line split
  // into cells.
  const QJsonObject csv = ReadBack(QStringLiteral("csv"), file);
  EXPECT_TRUE(csv[QStringLiteral("bom")].toBool());
  const QJsonArray rows = csv[QStringLiteral("rows")].toArray();
  // 4 + 1 + 1 + 5 + 1 + 4 is 16 lines.
  ASSERT_EQ(rows.size(), 4 + 1 + 1 + 5 + 1 + 4);  // title, blank, captions, rows, blank, totals
  auto cell = [&rows](int row, int column) {
    return rows[row].toArray()[column].toString();
  };
  EXPECT_EQ(cell(0, 0), QStringLiteral("Depo Adı"));
  EXPECT_EQ(cell(0, 1), QStringLiteral("Selçuk Ecza Deposu"));
  EXPECT_EQ(cell(1, 1), QStringLiteral("Güneş Eczanesi"));
  EXPECT_EQ(cell(3, 1), QStringLiteral("8680001234567"));
  EXPECT_EQ(rows[5].toArray().size(), 4);
  EXPECT_EQ(cell(5, 2), QStringLiteral("İlaç Kutu Adedi"));
  EXPECT_EQ(cell(6, 1), QStringLiteral("Çağlayan İlaç Sanayi"));
  // Amounts use a comma decimal separator and always two decimals, so 1234.5 becomes "1234,50".
  EXPECT_EQ(cell(6, 3), QStringLiteral("1234,50"));
  // Every text that a spreadsheet would calculate starts with an apostrophe, the rest as is.
  EXPECT_EQ(rows[7].toArray().size(), 4);
  EXPECT_EQ(cell(7, 0), QStringLiteral("2"));
  EXPECT_EQ(cell(7, 1), QStringLiteral("'") + kNastyName);
  EXPECT_EQ(cell(8, 1), QStringLiteral("'+90 Ecza"));
  EXPECT_EQ(cell(9, 1), QStringLiteral("'-ÖZEL- Ürün"));
  EXPECT_EQ(cell(10, 1), QStringLiteral("'@ışık"));
  EXPECT_TRUE(rows[11].toArray().isEmpty());
  EXPECT_EQ(cell(12, 2), QStringLiteral("Toplam"));
  // Toplam and Genel Toplam are both expected to be 1371,44 for these amounts.
  EXPECT_EQ(cell(12, 3), QStringLiteral("1371,44"));
  EXPECT_EQ(cell(13, 2), QStringLiteral("KDV Matrahı"));
  EXPECT_EQ(cell(15, 2), QStringLiteral("Genel Toplam"));
  EXPECT_EQ(cell(15, 3), QStringLiteral("1371,44"));
}

// A Turkish spreadsheet reads every amount as a number: LibreOffice under Turkish settings
// opens the CSV (amounts such as 12,05 once became 12 May, others text) and writes it as a
// workbook that openpyxl reads back.
TEST(CsvReportExporter, ATurkishSpreadsheetReadsTheAmountsAsNumbers) {
  std::vector<TestFirm> firms;
  // Several of these amounts read as a day and month, and 99999.99 checks that large values are
  // not split or cut.
  const double amounts[] = {12.05, 1.1, 31.12, 3.04, 1234.5, 0.07, 25.1, 99999.99};
  for (double amount : amounts) {
    firms.push_back({QStringLiteral("Firma %1").arg(firms.size() + 1), 1, amount});
  }
  TempDir dir;
  const auto file = dir.path() / "fatura.csv";
  CsvReportExporter exporter;
  ASSERT_NO_THROW(exporter.Write(BuildReport(firms), file));
  // The conversion uses its own profile under the temporary folder. All of its output goes to
  // soffice.log, which is printed if the command fails.
  const std::string command =
      "LANG=tr_TR.UTF-8 LC_ALL=tr_TR.UTF-8 soffice -env:UserInstallation=file://" +
      (dir.path() / "profil").string() +
      " --headless --infilter=CSV:59,34,76,1,,1055 --convert-to xlsx --outdir '" +
      dir.path().string() + "' '" + file.string() + "' >'" + (dir.path() / "soffice.log").string() +
      "' 2>&1";
  ASSERT_EQ(std::system(command.c_str()), 0) << FileBytes(dir.path() / "soffice.log");
  const test::ReadWorkbook book = test::ReadWithOpenpyxl(dir.path() / "fatura.xlsx");
  ASSERT_EQ(book.error, "");
  const auto& rows = book.sheets.at(0).rows;
  // Six lines come before the first amount: four title lines, a blank line and the captions. Then
  // come eight rows, a blank line, and the totals from index 15.
  ASSERT_GE(rows.size(), 6u + std::size(amounts) + 5u);
  for (std::size_t i = 0; i < std::size(amounts); ++i) {
    EXPECT_EQ(rows[6 + i].at(3), test::NumberCell(amounts[i])) << amounts[i];
  }
  double total = 0;
  // The expected total adds the amounts rounded to cents, as the file shows them.
  for (double amount : amounts) total += std::round(amount * 100) / 100;
  EXPECT_NEAR(rows[7 + std::size(amounts)].at(3).number, total, 1e-6);
  EXPECT_EQ(rows[7 + std::size(amounts)].at(3).kind, test::ReadCell::Kind::kNumber);
}

// A plain text is left as is. A separator, quote, line break or leading blank makes the field
// quoted, with inner quotes doubled. A leading '=' or tab also gets an apostrophe inside the
// quotes.
TEST(CsvReportExporter, QuotesOnlyWhatNeedsIt) {
  const QChar sep = QLatin1Char(';');
  EXPECT_EQ(CsvReportExporter::TextField(QStringLiteral("Abdi İbrahim"), sep),
            QStringLiteral("Abdi İbrahim"));
  EXPECT_EQ(CsvReportExporter::TextField(QStringLiteral("A;B"), sep), QStringLiteral("\"A;B\""));
  EXPECT_EQ(CsvReportExporter::TextField(QStringLiteral("5\" kutu"), sep),
            QStringLiteral("\"5\"\" kutu\""));
  EXPECT_EQ(CsvReportExporter::TextField(QStringLiteral("iki\r\nsatır"), sep),
            QStringLiteral("\"iki\r\nsatır\""));
  EXPECT_EQ(CsvReportExporter::TextField(QStringLiteral(" boşluk"), sep),
            QStringLiteral("\" boşluk\""));
  EXPECT_EQ(CsvReportExporter::TextField(QStringLiteral("=1+1"), sep),
            QStringLiteral("\"'=1+1\""));
  EXPECT_EQ(CsvReportExporter::TextField(QStringLiteral("\tx"), sep), QStringLiteral("\"'\tx\""));
}

TEST(HtmlReportExporter, DeclaresUtf8AndEscapesEveryText) {
  TempDir dir;
  const auto file = dir.path() / "fatura.html";
  const PreparedReport report = BuildReport(TurkishFirms());
  HtmlReportExporter exporter;
  ASSERT_NO_THROW(exporter.Write(report, file));

  // Raw checks: finding no "<b>" means the name's markup was escaped, and the page has a fixed 220
  // mm width with no centring or background.
  const QString raw = Utf8File(file);
  EXPECT_FALSE(raw.contains(QStringLiteral("<b>")));
  EXPECT_FALSE(raw.contains(QStringLiteral("margin:auto")));
  EXPECT_FALSE(raw.contains(QStringLiteral("background")));
  EXPECT_TRUE(raw.contains(QStringLiteral("width:220mm")));

  const QJsonObject html = ReadBack(QStringLiteral("html"), file);
  EXPECT_EQ(html[QStringLiteral("charset")].toString().toLower(), QStringLiteral("utf-8"));
  EXPECT_EQ(html[QStringLiteral("pages")].toInt(), 1);
  // No element came out of the data: only the document's own tags.
  QStringList tags;
  for (const QJsonValue& tag : html[QStringLiteral("tags")].toArray()) tags << tag.toString();
  // The reader's list of tag names must equal exactly these nine, so nothing in the data became an
  // element.
  EXPECT_EQ(tags, QStringList({"body", "div", "head", "html", "line", "meta", "style", "svg",
                               "title"}));
  QStringList texts;
  for (const QJsonValue& text : html[QStringLiteral("texts")].toArray()) texts << text.toString();
  EXPECT_TRUE(texts.contains(kNastyName));
  EXPECT_TRUE(texts.contains(QStringLiteral("Çağlayan İlaç Sanayi")));
  EXPECT_TRUE(texts.contains(QStringLiteral("Selçuk Ecza Deposu")));
  // The blanks around the amount, which pad the cell, survive into the HTML text.
  EXPECT_TRUE(texts.contains(QStringLiteral(" 1234.50 ")));  // blanks kept
  // The note's line break is kept (as HTML writes line breaks).
  EXPECT_TRUE(texts.contains(test::LegalNoteText().replace(QStringLiteral("\r\n"), QStringLiteral("\n"))));
}

TEST(TextReportExporter, SixtyFirmsGiveTwoPagesWithoutEmptyLinesOrMargin) {
  TempDir dir;
  const auto file = dir.path() / "fatura.txt";
  const PreparedReport report = BuildReport(NumberedFirms(60));
  ASSERT_EQ(report.pages.size(), 2u);
  TextReportExporter exporter;
  ASSERT_NO_THROW(exporter.Write(report, file));

  const QString text = Utf8File(file);
  // Pages are separated by form feeds. With 60 firms there are exactly two pages, and each ends
  // with CRLF.
  const QStringList pages = text.split(QLatin1Char('\f'));
  ASSERT_EQ(pages.size(), 2);
  std::vector<QStringList> pageLines;
  int leastIndent = 1000;
  for (const QString& page : pages) {
    ASSERT_TRUE(page.endsWith(QStringLiteral("\r\n")));
    QStringList lines = page.split(QStringLiteral("\r\n"));
    // Drops the empty string that follows the page's final CRLF.
    lines.removeLast();
    for (const QString& line : lines) {
      EXPECT_FALSE(line.trimmed().isEmpty());
      EXPECT_FALSE(line.endsWith(QLatin1Char(' ')));
      EXPECT_FALSE(line.contains(QLatin1Char('|')));
      int indent = 0;
      while (line.at(indent) == QLatin1Char(' ')) ++indent;
      leastIndent = std::min(leastIndent, indent);
    }
    pageLines.push_back(lines);
  }
  // At least one line starts in column 0, so the left margin was removed.
  EXPECT_EQ(leastIndent, 0);

  // First page: four title lines, the captions, rows 1 to 49.
  const QStringList& first = pageLines[0];
  // 4 + 1 + 49 lines: the title, the captions and the 49 rows that fit on the first page.
  ASSERT_EQ(first.size(), 4 + 1 + 49);
  EXPECT_TRUE(first[0].startsWith(QStringLiteral("Depo Adı")));
  EXPECT_TRUE(first[0].contains(QStringLiteral("Selçuk Ecza Deposu")));
  EXPECT_TRUE(first[4].contains(QStringLiteral("İlaç Kutu Adedi")));
  EXPECT_TRUE(first[4].contains(QStringLiteral("Stok Zararı(TL)")));
  EXPECT_EQ(first[5].simplified(), QStringLiteral("1 Firma 001 1 11.07"));
  // 49 × 10.8 + 0.27 = 529.47.
  EXPECT_EQ(first[53].simplified(), QStringLiteral("49 Firma 049 49 529.47"));
  // The number column is right aligned: the firm names start in one column.
  EXPECT_EQ(first[5].indexOf(QStringLiteral("Firma")), first[53].indexOf(QStringLiteral("Firma")));

  // Second page: the captions again, rows 50 to 60, the four totals and the whole legal note.
  const QStringList& second = pageLines[1];
  EXPECT_TRUE(second[0].contains(QStringLiteral("Firma Adı")));
  EXPECT_EQ(second[1].simplified(), QStringLiteral("50 Firma 050 50 540.27"));
  EXPECT_EQ(second[11].simplified(), QStringLiteral("60 Firma 060 60 648.27"));
  // The amounts sum to 10.8 × 1830 + 60 × 0.27 = 19780.20. Divided by 1.08 that gives a base of
  // 18315.00, leaving 1465.20 VAT.
  EXPECT_EQ(second[12].simplified(), QStringLiteral("Toplam 19780.20 TL"));
  EXPECT_EQ(second[13].simplified(), QStringLiteral("KDV Matrahı 18315.00 TL"));
  EXPECT_EQ(second[14].simplified(), QStringLiteral("KDV %8 1465.20 TL"));
  EXPECT_EQ(second[15].simplified(), QStringLiteral("Genel Toplam 19780.20 TL"));
  // The note's own line break after "Not:" is kept as a line of its own.
  EXPECT_EQ(second[16], QStringLiteral("Not:"));
  QStringList note;
  for (qsizetype i = 17; i < second.size(); ++i) note << second[i].trimmed();
  // The lines after "Not:", trimmed and joined with single spaces, must give back the note
  // exactly. So wrapping only broke lines at spaces and lost no words.
  EXPECT_EQ(QStringLiteral("Not:\r\n") + note.join(QLatin1Char(' ')), test::LegalNoteText());
  // No note line is wider than 134 columns.
  for (qsizetype i = 17; i < second.size(); ++i) EXPECT_LE(second[i].size(), 134);
}

TEST(TextReportExporter, NoteBrokenByTheLayoutIsStillShownWhole) {
  PreparedReport report = BuildReport(NumberedFirms(3));
  // The layout engine breaks lines for its proportional font and hands them over unwrapped.
  for (PageText& text : report.pages[0].texts) {
    if (!text.text.startsWith(QStringLiteral("Not:"))) continue;
    QString note = text.text;
    // lastIndexOf searches backward from the given index, so these replace the last space at or
    // before positions 180 and 480 with hard breaks.
    note[note.lastIndexOf(QLatin1Char(' '), 180)] = QLatin1Char('\n');
    note[note.lastIndexOf(QLatin1Char(' '), 480)] = QLatin1Char('\n');
    text.text = note;
    text.wordWrap = false;
  }
  const QString rendered = TextReportExporter::Render(report, TextReportOptions{});
  QStringList words;
  bool inNote = false;
  for (const QString& line : rendered.split(QStringLiteral("\r\n"))) {
    if (line.startsWith(QStringLiteral("Not:"))) inNote = true;
    // From the "Not:" line on, every non-empty line is collected. Joining the lines and
    // simplifying them must give the note with its breaks flattened to spaces.
    if (inNote && !line.isEmpty()) words << line.trimmed();
    EXPECT_LE(line.size(), 134);
  }
  EXPECT_EQ(words.join(QLatin1Char(' ')).simplified(),
            test::LegalNoteText().replace(QStringLiteral("\r\n"), QStringLiteral(" ")).simplified());
}

TEST(TextReportExporter, OptionsKeepEmptyLinesMarginAndPagesTogether) {
  const PreparedReport report = BuildReport(NumberedFirms(60));
  TextReportOptions options;
  options.pageBreaks = false;
  options.emptyLines = true;
  options.leadingSpaces = true;
  const QString text = TextReportExporter::Render(report, options);
  // With pageBreaks off there is no form feed. emptyLines keeps blank lines, and leadingSpaces
  // keeps the margin, eight blanks before the title.
  EXPECT_FALSE(text.contains(QLatin1Char('\f')));
  EXPECT_TRUE(text.contains(QStringLiteral("\r\n\r\n")));
  EXPECT_TRUE(text.startsWith(QStringLiteral("\r\n")));  // the top margin's line
  EXPECT_TRUE(text.contains(QStringLiteral("\r\n        Depo Adı")));

  options = TextReportOptions{};
  options.scaleX = 0.5;  // half as many columns: the firm name column holds 34 characters
  const QString narrow = TextReportExporter::Render(
      BuildReport({{QStringLiteral("Çok uzun adlı bir ilaç firması anonim şirketi"), 1, 1.0}}),
      options);
  EXPECT_TRUE(narrow.contains(QStringLiteral("1 Çok uzun adlı bir ilaç firması")));
  // A name longer than its column is cut at the column width, not wrapped, so its tail never
  // appears.
  EXPECT_FALSE(narrow.contains(QStringLiteral("anonim")));
}

// The sheet's cells by (row, column), as openpyxl reads them.
struct Sheet {
  QJsonObject json;
  // Linear search over the reported cells. It returns the first cell at the position, or an empty
  // object when there is none.
  QJsonObject at(int row, int column) const {
    for (const QJsonValue& cell : json[QStringLiteral("cells")].toArray()) {
      const QJsonObject c = cell.toObject();
      if (c[QStringLiteral("row")].toInt() == row && c[QStringLiteral("column")].toInt() == column) {
        return c;
      }
    }
    return {};
  }
};

TEST(XlsxReportExporter, NumbersStayNumbersAndPagesBreakWhereTheReportDoes) {
  TempDir dir;
  const auto file = dir.path() / "fatura.xlsx";
  std::vector<TestFirm> firms = NumberedFirms(60);
  firms[0].name = kNastyName;
  firms[1].name = QStringLiteral("Çağlayan İlaç");
  const PreparedReport report = BuildReport(firms);
  XlsxReportExporter exporter;
  int lastDone = -1;
  // The progress callback must always report a total of 60, and its last call must report all 60
  // rows done.
  ASSERT_NO_THROW(exporter.Write(report, file, [&](int done, int total) {
    EXPECT_EQ(total, 60);
    lastDone = done;
  }));
  EXPECT_EQ(lastDone, 60);

  const Sheet sheet{ReadBack(QStringLiteral("xlsx"), file)};
  // Title block, then captions in row 6 and the rows from row 7 (openpyxl counts from 1).
  EXPECT_EQ(sheet.at(1, 1)[QStringLiteral("value")].toString(), QStringLiteral("Depo Adı"));
  EXPECT_EQ(sheet.at(1, 2)[QStringLiteral("value")].toString(), QStringLiteral("Selçuk Ecza Deposu"));
  // The GLN stays a string cell, type "s", even though it is all digits.
  EXPECT_EQ(sheet.at(4, 2)[QStringLiteral("type")].toString(), QStringLiteral("s"));
  EXPECT_EQ(sheet.at(4, 2)[QStringLiteral("value")].toString(), QStringLiteral("8680001234567"));
  EXPECT_EQ(sheet.at(6, 4)[QStringLiteral("value")].toString(), QStringLiteral("Stok Zararı(TL)"));
  EXPECT_EQ(sheet.at(7, 2)[QStringLiteral("value")].toString(), kNastyName);
  EXPECT_EQ(sheet.at(7, 2)[QStringLiteral("type")].toString(), QStringLiteral("s"));
  EXPECT_EQ(sheet.at(8, 2)[QStringLiteral("value")].toString(), QStringLiteral("Çağlayan İlaç"));

  // Rows 1-49 on rows 7-55, the captions again on row 56 after a break, rows 50-60 on 57-67.
  EXPECT_EQ(sheet.json[QStringLiteral("breaks")].toArray(), QJsonArray({55}));
  EXPECT_EQ(sheet.at(56, 2)[QStringLiteral("value")].toString(), QStringLiteral("Firma Adı"));
  double sum = 0;
  int amounts = 0;
  for (int row = 7; row <= 67; ++row) {
    if (row == 56) continue;
    const QJsonObject number = sheet.at(row, 1);
    const QJsonObject count = sheet.at(row, 3);
    const QJsonObject amount = sheet.at(row, 4);
    EXPECT_EQ(number[QStringLiteral("type")].toString(), QStringLiteral("n"));
    EXPECT_EQ(count[QStringLiteral("type")].toString(), QStringLiteral("n"));
    EXPECT_EQ(amount[QStringLiteral("type")].toString(), QStringLiteral("n")) << row;
    EXPECT_EQ(amount[QStringLiteral("format")].toString(), QStringLiteral("0.00"));
    // Skips the caption row 56: row 57 maps to index 49, firm 50.
    const int index = row < 56 ? row - 7 : row - 8;
    EXPECT_EQ(number[QStringLiteral("value")].toInt(), index + 1);
    EXPECT_EQ(count[QStringLiteral("value")].toInt(), report.rows[static_cast<std::size_t>(index)].count);
    EXPECT_DOUBLE_EQ(amount[QStringLiteral("value")].toDouble(),
                     report.rows[static_cast<std::size_t>(index)].amount);
    sum += amount[QStringLiteral("value")].toDouble();
    ++amounts;
  }
  EXPECT_EQ(amounts, 60);
  // Totals two lines below the last row, as numbers equal to the rows' sum.
  EXPECT_EQ(sheet.at(69, 3)[QStringLiteral("value")].toString(), QStringLiteral("Toplam"));
  EXPECT_EQ(sheet.at(72, 3)[QStringLiteral("value")].toString(), QStringLiteral("Genel Toplam"));
  for (int row = 69; row <= 72; ++row) {
    EXPECT_EQ(sheet.at(row, 4)[QStringLiteral("type")].toString(), QStringLiteral("n"));
  }
  EXPECT_NEAR(sheet.at(69, 4)[QStringLiteral("value")].toDouble(), sum, 1e-9);
  // The base and VAT cells must add up to the sum of the rows.
  EXPECT_NEAR(sheet.at(70, 4)[QStringLiteral("value")].toDouble() +
                  sheet.at(71, 4)[QStringLiteral("value")].toDouble(),
              sum, 1e-9);
  EXPECT_NEAR(sheet.at(72, 4)[QStringLiteral("value")].toDouble(), sum, 1e-9);
  // The legal note follows the totals after one blank row, on row 74.
  EXPECT_TRUE(sheet.at(74, 1)[QStringLiteral("value")].toString().startsWith(QStringLiteral("Not:")));
}

TEST(XlsxReportExporter, BreaksBeforeARowWhoseLongNameThePageCutShort) {
  TempDir dir;
  const auto file = dir.path() / "fatura.xlsx";
  std::vector<TestFirm> firms = NumberedFirms(60);
  firms[49].name = QStringLiteral("Firma 050 İlaç Sanayi ve Ticaret Anonim Şirketi Uzun Adı");
  PreparedReport report = BuildReport(firms);
  // The page shows only the first line of the name, as the layout cuts it to its row.
  for (PageText& text : report.pages[1].texts) {
    // The page text now holds only part of the name, yet the sheet must show the row's full name,
    // with the break still after row 55.
    if (text.text == firms[49].name) text.text = QStringLiteral("Firma 050 İlaç Sanayi\nve");
  }
  XlsxReportExporter exporter;
  ASSERT_NO_THROW(exporter.Write(report, file));
  const Sheet sheet{ReadBack(QStringLiteral("xlsx"), file)};
  EXPECT_EQ(sheet.json[QStringLiteral("breaks")].toArray(), QJsonArray({55}));
  EXPECT_EQ(sheet.at(57, 2)[QStringLiteral("value")].toString(), firms[49].name);
}

TEST(XlsxReportExporter, SummaryOnAPageOfItsOwnGetsItsOwnBreak) {
  TempDir dir;
  const auto file = dir.path() / "fatura.xlsx";
  // With 49 rows y ends at 284, so the summary moves to a second page.
  const PreparedReport report = BuildReport(NumberedFirms(49));  // the summary no longer fits
  ASSERT_EQ(report.pages.size(), 2u);
  XlsxReportExporter exporter;
  ASSERT_NO_THROW(exporter.Write(report, file));
  const Sheet sheet{ReadBack(QStringLiteral("xlsx"), file)};
  // Rows on 7-55, a blank row 56, the break, the captions on 57 and the totals from 59.
  EXPECT_EQ(sheet.json[QStringLiteral("breaks")].toArray(), QJsonArray({56}));
  EXPECT_EQ(sheet.at(59, 3)[QStringLiteral("value")].toString(), QStringLiteral("Toplam"));
  EXPECT_NEAR(sheet.at(59, 4)[QStringLiteral("value")].toDouble(), report.totalAmount, 1e-9);
}

TEST(XlsxReportExporter, EmptyReportHasCaptionsAndZeroTotals) {
  TempDir dir;
  const auto file = dir.path() / "bos.xlsx";
  XlsxReportExporter exporter;
  // An empty report with an empty title still gives the captions on row 6 and a numeric zero
  // Toplam on row 8.
  ASSERT_NO_THROW(exporter.Write(BuildReport({}, test::TestTitle{"", "", "", ""}), file));
  const Sheet sheet{ReadBack(QStringLiteral("xlsx"), file)};
  EXPECT_EQ(sheet.at(6, 2)[QStringLiteral("value")].toString(), QStringLiteral("Firma Adı"));
  EXPECT_EQ(sheet.at(8, 3)[QStringLiteral("value")].toString(), QStringLiteral("Toplam"));
  EXPECT_EQ(sheet.at(8, 4)[QStringLiteral("value")].toDouble(), 0.0);
  EXPECT_EQ(sheet.at(8, 4)[QStringLiteral("type")].toString(), QStringLiteral("n"));
}

// Every writer, when it cannot write: the old file stays and the message names the file.
class ExportFailure : public ::testing::TestWithParam<int> {
 protected:
  // 0 to 3 select the four writers, and any other value gives the Excel writer.
  static std::unique_ptr<ReportExporter> Exporter(int which) {
    switch (which) {
      case 0: return std::make_unique<HtmlReportExporter>();
      case 1: return std::make_unique<CsvReportExporter>();
      case 2: return std::make_unique<TextReportExporter>();
      default: return std::make_unique<XlsxReportExporter>();
    }
  }
};

TEST_P(ExportFailure, FullDiskLeavesTheOldFileAndNamesIt) {
  TempDir dir;
  auto exporter = Exporter(GetParam());
  const auto file = dir.Write("fatura." + std::string(exporter->Format().suffix), "eski içerik");
  const PreparedReport report = BuildReport(NumberedFirms(60));

  // A file size limit makes every write past 100 bytes fail, for root as for anyone.
  rlimit old{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
  // SIGXFSZ is ignored, so exceeding the limit makes the write fail with an error instead of
  // killing the test process.
  const auto oldHandler = signal(SIGXFSZ, SIG_IGN);
  rlimit small = old;
  small.rlim_cur = 100;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  const test::Outcome attempt = test::Attempt([&] { exporter->Write(report, file); });
  const bool written = attempt.ok;
  // Limit and handler are restored before any expectation, so later writes in this process are not
  // cut at 100 bytes.
  setrlimit(RLIMIT_FSIZE, &old);
  signal(SIGXFSZ, oldHandler);

  EXPECT_FALSE(written);
  EXPECT_EQ(FileBytes(file), "eski içerik");
  EXPECT_TRUE(attempt.message.contains(QString::fromStdString(file.string())))
      << attempt.message.toStdString();
  // Nothing left behind but the old file.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()),
                          std::filesystem::directory_iterator()),
            1);
}

TEST_P(ExportFailure, MissingFolderIsAnErrorNamingTheFile) {
  TempDir dir;
  auto exporter = Exporter(GetParam());
  // The folder "yok" is never created, so the write must fail and create nothing.
  const auto file = dir.path() / "yok" / ("fatura." + std::string(exporter->Format().suffix));
  const test::Outcome failure = test::Attempt([&] { exporter->Write(BuildReport(NumberedFirms(3)), file); });
  EXPECT_FALSE(failure.ok);
  EXPECT_TRUE(failure.message.contains(QStringLiteral("oluşturulamadı: dosya ya da klasör "
                                                              "bulunamadı")))
      << failure.message.toStdString();
  EXPECT_TRUE(failure.message.contains(QString::fromStdString(file.string())));
  EXPECT_FALSE(std::filesystem::exists(file));
}

// Every writer replaces a file the same way: the mode of the file it replaces stays, a link at
// the name is replaced itself (never written through), a write-protected file is refused.
TEST_P(ExportFailure, ReplacesFilesTheOneSafeWay) {
  TempDir dir;
  auto exporter = Exporter(GetParam());
  const std::string suffix = std::string(exporter->Format().suffix);
  const PreparedReport report = BuildReport(NumberedFirms(3));
  namespace fs = std::filesystem;

  // A 0600 file is replaced, and its mode must still be 0600 afterwards.
  const auto secret = dir.Write("gizli." + suffix, "eski");
  fs::permissions(secret, fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::replace);
  ASSERT_NO_THROW(exporter->Write(report, secret));
  EXPECT_EQ(fs::status(secret).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write);

  const auto victim = dir.Write("victim.txt", "kurban");
  const auto link = dir.path() / ("bag." + suffix);
  // After writing to the link's name, the name is a regular file and the file the link pointed to
  // is unchanged.
  fs::create_symlink(victim, link);
  ASSERT_NO_THROW(exporter->Write(report, link));
  EXPECT_FALSE(fs::is_symlink(link));
  EXPECT_EQ(FileBytes(victim), "kurban");

  const auto locked = dir.Write("kilitli." + suffix, "eski");
  // A file readable by all but writable by none must be refused, with its content kept.
  fs::permissions(locked, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read,
                  fs::perm_options::replace);
  const test::Outcome failure = test::Attempt([&] { exporter->Write(report, locked); });
  EXPECT_FALSE(failure.ok);
  EXPECT_TRUE(failure.message.contains(QStringLiteral("yazmaya karşı korumalı")))
      << failure.message.toStdString();
  EXPECT_EQ(FileBytes(locked), "eski");
}

TEST_P(ExportFailure, ExistingFileIsReplaced) {
  TempDir dir;
  auto exporter = Exporter(GetParam());
  const auto file = dir.Write("fatura." + std::string(exporter->Format().suffix), "eski");
  ASSERT_NO_THROW(exporter->Write(BuildReport(NumberedFirms(3)), file));
  // The old content is gone, something over 100 bytes was written, and no other file remains in
  // the folder.
  EXPECT_NE(FileBytes(file), "eski");
  EXPECT_GT(FileBytes(file).size(), 100u);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()),
                          std::filesystem::directory_iterator()),
            1);
}

std::string WriterName(const ::testing::TestParamInfo<int>& param) {
  // kNames is indexed by the parameter directly, so only the values 0 to 3 instantiated below are
  // valid.
  static const char* const kNames[] = {"Html", "Csv", "Text", "Xlsx"};
  return kNames[param.param];
}

INSTANTIATE_TEST_SUITE_P(EveryWriter, ExportFailure, ::testing::Values(0, 1, 2, 3), WriterName);

// The table of formats is the one list: every entry has its writer, which writes a file that
// its format's reader takes, and nothing outside the table is made.
TEST(ReportFormats, EveryFormatOfTheTableHasItsWriter) {
  test::TempDir dir;
  const PreparedReport report = test::BuildReport(test::NumberedFirms(3));
  std::vector<std::string> suffixes;
  for (const ReportFormat& format : ReportFormats()) {
    SCOPED_TRACE(std::string(format.suffix));
    suffixes.emplace_back(format.suffix);
    // FindReportFormat returns a pointer into the table itself, and each exporter's Format is that
    // same entry.
    EXPECT_EQ(FindReportFormat(format.suffix), &format);
    const std::unique_ptr<ReportExporter> exporter = MakeReportExporter(format.suffix);
    ASSERT_NE(exporter, nullptr);
    EXPECT_EQ(&exporter->Format(), &format);
    // The PDF writer needs a GUI application; the report tests write it.
    if (format.suffix != "pdf") {
      const auto file = dir.path() / ("fatura." + std::string(format.suffix));
      ASSERT_NO_THROW(exporter->Write(report, file));
      EXPECT_GT(std::filesystem::file_size(file), 0u);
    }
    EXPECT_FALSE(format.menuText.empty());
    EXPECT_FALSE(format.mimeType.empty());
  }
  // The table's order is fixed, and ReportFormatSuffixes joins the suffixes in that order. An
  // unknown suffix gives no format and no exporter.
  EXPECT_EQ(suffixes, (std::vector<std::string>{"pdf", "html", "csv", "txt", "xlsx"}));
  EXPECT_EQ(ReportFormatSuffixes(), "pdf, html, csv, txt, xlsx");
  EXPECT_EQ(FindReportFormat("xls"), nullptr);
  EXPECT_EQ(MakeReportExporter("xls"), nullptr);
  // An xlsx file is a ZIP archive, so it starts with the ZIP signature "PK".
  EXPECT_EQ(test::FileBytes(dir.path() / "fatura.xlsx").substr(0, 2), "PK");
}

}  // namespace
}  // namespace tolvar
