// The invoice report from the shipped template to the PDF, read back with pdftotext and
// pdfinfo.
#include <gtest/gtest.h>

#include <QLocale>
#include <QRegularExpression>

#include <sys/resource.h>
#include <csignal>
#include <algorithm>
#include <cstdint>
#include <iterator>
#include <vector>

#include "core/loss_tables.h"
#include "core/number_format.h"
#include "output/report/invoice_report_layout.h"
#include "core/invoice_table_order.h"
#include "output/export/html_report_exporter.h"
#include "output/export/pdf_report_exporter.h"
#include "output/export/text_report_exporter.h"
#include "output/unicode_text.h"
#include "report_test_util.h"
#include "tests/output/attempt.h"
#include "tests/core/temp_dir.h"

namespace tolvar {
namespace {

using test::AddFirm;
using test::PdfInfo;
using test::PdfPages;
using test::PdfText;
using test::ShippedTemplate;
using test::TempDir;

const QLocale kTurkish(QLocale::Turkish, QLocale::Turkey);

class InvoiceReportPdf : public ::testing::Test {
 protected:
  // Sorts the invoice table as the invoice command does, prepares and writes the PDF.
  PreparedReport Write() {
    SortInvoiceTable(tables_.memRapor);
    PreparedReport report = LayOutInvoiceReport(ShippedTemplate(), tables_.memRapor);
    PdfReportExporter exporter;
    EXPECT_NO_THROW(exporter.Write(report, pdf_));
    return report;
  }

  // The numbers and firm names of the rows on one page, "N firm" each.
  static QStringList Rows(const QString& page) {
    QStringList rows;
    static const QRegularExpression row(QStringLiteral("^\\s*(\\d+)\\s+(\\S.*?)\\s{2,}\\d+\\s+\\d+\\.\\d\\d\\s*$"));
    for (const QString& line : page.split(u'\n')) {
      const QRegularExpressionMatch match = row.match(line);
      if (match.hasMatch()) rows << match.captured(1) + u' ' + match.captured(2);
    }
    return rows;
  }

  // The report written by the HTML and the text writers; their files.
  std::vector<std::filesystem::path> WriteHtmlAndText(const PreparedReport& report) {
    const auto html = dir_.path() / "fatura.html";
    const auto text = dir_.path() / "fatura.txt";
    HtmlReportExporter htmlExporter;
    TextReportExporter textExporter;
    EXPECT_NO_THROW(htmlExporter.Write(report, html));
    EXPECT_NO_THROW(textExporter.Write(report, text));
    return {html, text};
  }

  LossTables tables_;
  TempDir dir_;
  std::filesystem::path pdf_ = dir_.path() / "fatura.pdf";
};

TEST_F(InvoiceReportPdf, EmptyTableShowsCaptionsAndZeroTotals) {
  Write();
  const QString info = PdfInfo(pdf_);
  EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+1\\n")))) << info.toStdString();
  // 220 x 297 mm in points.
  EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Page size:\\s+62[34](\\.\\d+)? x 84[12](\\.\\d+)? pts"))))
      << info.toStdString();
  EXPECT_TRUE(info.contains(QStringLiteral("Title:           Stok Zararı Fatura Özeti")));
  EXPECT_TRUE(info.contains(QStringLiteral("Creator:         Tolvar")));
  const QString fonts = QString::fromStdString(test::CommandOutput("pdffonts '" + pdf_.string() + "'"));
  EXPECT_TRUE(fonts.contains(QStringLiteral("LiberationSans"))) << fonts.toStdString();
  EXPECT_FALSE(fonts.contains(QRegularExpression(QStringLiteral(" no +no +no ")))) << fonts.toStdString();

  const QString text = PdfText(pdf_);
  for (const char* caption : {"Depo Adı", "Zaviri Adı", "SGK Sicil No", "GLN No", "Firma Adı",
                              "İlaç Kutu Adedi", "Stok Zararı(TL)", "KDV Matrahı", "KDV %8",
                              "Genel Toplam", "Not:"}) {
    EXPECT_TRUE(text.contains(QString::fromUtf8(caption))) << caption;
  }
  EXPECT_EQ(text.count(QRegularExpression(QStringLiteral("\\b0\\.00 TL"))), 4) << text.toStdString();
  EXPECT_TRUE(Rows(text).isEmpty());
  // The legal note, with its right single quotation marks, opens with a straight double quote.
  const QString plain = PdfText(pdf_, false).simplified();
  EXPECT_TRUE(plain.contains(QStringLiteral("Not: \"10 Kasım 2011 tarihli mükerrer Resmi Gazetede")))
      << plain.toStdString();
  EXPECT_TRUE(plain.contains(QStringLiteral("Resmi Gazete’de yayımlanan SUT Değişikliği")));
  EXPECT_TRUE(plain.contains(QStringLiteral("fatura edilmesi\""))) << plain.toStdString();
}

// What the invoice prints adds up: each row's amount and VAT base are the table's rounded to
// kuruş (the exact double, half away from zero), its VAT their difference, and every total the
// sum of the printed rows; "Genel Toplam" is "Toplam". Formatting the doubles as they are would
// print 10.125 as 10.12 (a tie goes to even), and the unrounded VAT bases sum to 3,529.58 where
// the printed ones add up to 3,529.59.
TEST_F(InvoiceReportPdf, PrintedAmountsAddUpToTheLastKurus) {
  const struct {
    const char* firm;
    double amount;
    double vatBase;
    std::int64_t printedAmount;
    std::int64_t printedBase;
  } rows[] = {
      {"Alfa", 10.125, 9.375, 1013, 938},          // exact halves go up
      {"Beta", 1.005, 0.935, 100, 94},             // 1.005 is stored a little below
      {"Gama", 3800.685, 3519.1527, 380068, 351915},
      {"Delta", 0.125, 0.115, 13, 12},             // 0.115 is stored a little above
  };
  std::int64_t amounts = 0, bases = 0;
  for (const auto& row : rows) {
    AccumulateInvoice(tables_.memRapor, row.firm, row.amount, row.vatBase,
                      row.amount - row.vatBase, "1", "Depo", "Eczane", "8680001");
    amounts += row.printedAmount;
    bases += row.printedBase;
  }
  const PreparedReport report = Write();
  ASSERT_EQ(report.rows.size(), std::size(rows));
  for (const InvoiceReportRow& printed : report.rows) {
    const auto* row = std::find_if(std::begin(rows), std::end(rows), [&](const auto& r) {
      return printed.firmName == QString::fromLatin1(r.firm);
    });
    ASSERT_NE(row, std::end(rows));
    SCOPED_TRACE(row->firm);
    EXPECT_EQ(RoundToKurus(printed.amount), row->printedAmount);
    EXPECT_EQ(RoundToKurus(printed.vatBase), row->printedBase);
    EXPECT_EQ(RoundToKurus(printed.vat), row->printedAmount - row->printedBase);
  }
  EXPECT_EQ(RoundToKurus(report.totalAmount), amounts);
  EXPECT_EQ(RoundToKurus(report.totalVatBase), bases);
  EXPECT_EQ(RoundToKurus(report.totalVat), amounts - bases);
  EXPECT_EQ(report.grandTotal(), report.totalAmount);

  // The PDF shows the same: the rows, and the totals as their sums.
  const QString text = PdfText(pdf_);
  for (const char* shown : {"10.13", "1.00", "3800.68", "0.13"}) {
    EXPECT_TRUE(text.contains(QString::fromLatin1(shown))) << shown << "\n" << text.toStdString();
  }
  const QString total = QString::fromStdString(FormatKurus(amounts)).remove(u',');
  const QString base = QString::fromStdString(FormatKurus(bases)).remove(u',');
  const QString vat = QString::fromStdString(FormatKurus(amounts - bases)).remove(u',');
  EXPECT_EQ(text.count(total + QStringLiteral(" TL")), 2) << text.toStdString();  // and Genel
  EXPECT_TRUE(text.contains(base + QStringLiteral(" TL"))) << text.toStdString();
  EXPECT_TRUE(text.contains(vat + QStringLiteral(" TL"))) << text.toStdString();
}

TEST_F(InvoiceReportPdf, RowsInTurkishOrderWithCaseSignificant) {
  AddFirm(tables_.memRapor, "Beta", 1, 10.8);
  AddFirm(tables_.memRapor, "Alfa", 2, 21.6);
  AddFirm(tables_.memRapor, "alfa", 3, 32.4);
  Write();
  EXPECT_EQ(Rows(PdfText(pdf_)), (QStringList{"1 alfa", "2 Alfa", "3 Beta"}));
  EXPECT_TRUE(PdfText(pdf_).contains(QRegularExpression(QStringLiteral("3\\s+32\\.40\\n"))));
}

TEST_F(InvoiceReportPdf, SixtyFirmsTakeTwoPagesOf49And11Rows) {
  for (int i = 1; i <= 60; ++i) {
    AddFirm(tables_.memRapor, "Firma " + std::string(i < 10 ? "0" : "") + std::to_string(i), 1, i);
  }
  const PreparedReport report = Write();
  ASSERT_EQ(report.pages.size(), 2u);
  const QStringList pages = PdfPages(pdf_);
  ASSERT_EQ(pages.size(), 2);
  const QStringList first = Rows(pages[0]);
  const QStringList second = Rows(pages[1]);
  ASSERT_EQ(first.size(), 49);
  ASSERT_EQ(second.size(), 11);
  EXPECT_EQ(first.front(), "1 Firma 01");
  EXPECT_EQ(first.back(), "49 Firma 49");
  EXPECT_EQ(second.front(), "50 Firma 50");
  EXPECT_EQ(second.back(), "60 Firma 60");
  EXPECT_TRUE(pages[1].contains(QStringLiteral("Firma Adı")));  // the header repeats
  EXPECT_FALSE(pages[1].contains(QStringLiteral("Depo Adı")));  // the title does not
  EXPECT_TRUE(pages[1].contains(QStringLiteral("1830.00 TL")));  // 1 + 2 + ... + 60
}

TEST_F(InvoiceReportPdf, SummaryThatNoLongerFitsMovesToANewPageWithTheHeader) {
  // 37 rows leave room for the 59 mm summary on the first page, 38 do not.
  for (int rows : {37, 38}) {
    SCOPED_TRACE(rows);
    tables_.memRapor.EmptyTable();
    for (int i = 0; i < rows; ++i) AddFirm(tables_.memRapor, "F" + std::to_string(100 + i), 1, 1);
    Write();
    const QStringList pages = PdfPages(pdf_);
    ASSERT_EQ(pages.size(), rows == 37 ? 1 : 2);
    EXPECT_EQ(Rows(pages[0]).size(), rows);
    const QString& last = pages.back();
    EXPECT_TRUE(last.contains(QStringLiteral("Genel Toplam")));
    EXPECT_TRUE(last.contains(QStringLiteral("Stok Zararı(TL)")));
    EXPECT_TRUE(last.contains(QString::number(rows) + QStringLiteral(".00 TL")));
    if (rows == 38) {
      EXPECT_FALSE(pages[0].contains(QStringLiteral("Genel Toplam")));
      EXPECT_TRUE(Rows(pages[1]).isEmpty());
    }
  }
}

TEST_F(InvoiceReportPdf, AmountsUseAPointAndNoGroupingUnderTurkishSettings) {
  const QLocale saved;
  QLocale::setDefault(kTurkish);
  AddFirm(tables_.memRapor, "Firma", 2, 1234.5);
  Write();
  QLocale::setDefault(saved);
  const QString text = PdfText(pdf_);
  EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("Firma\\s+2\\s+1234\\.50\\n"))))
      << text.toStdString();
  EXPECT_TRUE(text.contains(QStringLiteral("1234.50 TL")));
  EXPECT_EQ(text.count(QRegularExpression(QStringLiteral("1234[.,]50 TL"))), 2);  // Toplam, Genel
  EXPECT_TRUE(text.contains(QStringLiteral("1143.06 TL")));  // VAT base
  EXPECT_TRUE(text.contains(QStringLiteral("91.44 TL")));    // VAT
}

TEST_F(InvoiceReportPdf, LongFirmNameIsCutToItsRow) {
  const std::string name =
      "COK UZUN ADLI ILAC SANAYI VE TICARET ANONIM SIRKETI ISTANBUL SUBESI URETIM TESISLERI "
      "SONKELIME";
  AddFirm(tables_.memRapor, name, 1, 5.4);
  const PreparedReport report = Write();
  const QString text = PdfText(pdf_);
  EXPECT_TRUE(text.contains(QStringLiteral("COK UZUN ADLI")));
  EXPECT_FALSE(text.contains(QStringLiteral("SONKELIME"))) << text.toStdString();
  // The cell holds one line, the row stays 5 mm: the summary follows 5 mm below the header.
  int cells = 0;
  for (const PageText& cell : report.pages[0].texts) {
    if (cell.text.startsWith(QStringLiteral("COK UZUN"))) {
      ++cells;
      EXPECT_FALSE(cell.text.contains(u'\n'));
      EXPECT_DOUBLE_EQ(cell.box.height(), 5.0);
    }
  }
  EXPECT_EQ(cells, 1);
}

TEST_F(InvoiceReportPdf, TitleTakesTheCurrentRowEvenAfterSorting) {
  AddFirm(tables_.memRapor, "Beta", 1, 1, "Depo Bir");
  AddFirm(tables_.memRapor, "Alfa", 1, 1, "Depo İki");
  // The calculation's last update was Beta's row, which sorting moves to the end.
  tables_.memRapor.Locate({invoice_field::kFirmaAdi}, {"Beta"});
  Write();
  EXPECT_EQ(tables_.memRapor.CurrentRow(), 1);
  const QString text = PdfText(pdf_);
  EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("Depo Adı\\s+Depo Bir"))))
      << text.toStdString();
  EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("SGK Sicil No\\s+1234567"))));
  EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("Zaviri Adı\\s+Eczane"))));
  EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("GLN No\\s+8680001"))));
}

// The warehouse is whom the invoice is for: a name as long as the field takes (100 letters) is
// set smaller until it fits its box, never cut; a name that fits keeps the template's size.
TEST_F(InvoiceReportPdf, ALongWarehouseNameIsSetSmallerNotCut) {
  AddFirm(tables_.memRapor, "Alfa", 1, 1);
  const std::string longName = "Anadolu Ecza Deposu Sa\xF0l\xFDk \xDCr\xFCnleri ve T\xFD" "bbi "
                               "Malzeme Ticaret ve Sanayi Anonim \xDEirketi Kocaeli \xDEubesi";
  ASSERT_EQ(longName.size(), 100u);
  std::vector<double> sizes;
  for (const std::string& name : {std::string("Marmara Ecza Deposu"), longName,
                                  std::string("Vadi ") + std::string(95, 'a')}) {
    SCOPED_TRACE(name);
    const PreparedReport report = LayOutInvoiceReport(ShippedTemplate(), tables_.memRapor, name);
    const PageText* title = nullptr;
    for (const PageText& text : report.pages[0].texts) {
      if (text.text.startsWith(FromCp1254(name.substr(0, 4)))) title = &text;
    }
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->text, FromCp1254(name));
    sizes.push_back(title->font.pointSize);
    PdfReportExporter exporter;
    ASSERT_NO_THROW(exporter.Write(report, pdf_));
    EXPECT_TRUE(PdfText(pdf_, false).contains(FromCp1254(name))) << PdfText(pdf_).toStdString();
  }
  EXPECT_LT(sizes[1], sizes[0]);
  EXPECT_LT(sizes[2], sizes[0]);
  EXPECT_GE(sizes[2], sizes[0] * 2 / 3);
}

TEST_F(InvoiceReportPdf, FailedWriteKeepsTheOldFile) {
  Write();
  const std::string before = test::FileBytes(pdf_);
  ASSERT_FALSE(before.empty());
  PdfReportExporter exporter;
  const PreparedReport report = LayOutInvoiceReport(ShippedTemplate(), tables_.memRapor);
  const test::Outcome failure = test::Attempt([&] { exporter.Write(report, dir_.path() / "yok" / "fatura.pdf"); });
  EXPECT_FALSE(failure.ok);
  EXPECT_TRUE(failure.message.contains(QStringLiteral("fatura.pdf")));
  std::filesystem::permissions(dir_.path(), std::filesystem::perms::owner_read |
                                                std::filesystem::perms::owner_exec);
  const test::Outcome attempt = test::Attempt([&] { exporter.Write(report, pdf_); });
  const bool written = attempt.ok;
  std::filesystem::permissions(dir_.path(), std::filesystem::perms::owner_all);
  // Root writes into a read-only folder all the same; a PDF written anew then differs from the
  // old one by its creation time, so the old bytes are expected only of a failed write.
  if (::geteuid() != 0) {
    EXPECT_FALSE(written);
  }
  if (!written) {
    EXPECT_EQ(test::FileBytes(pdf_), before);
  }
}

// A disk that fills up while the PDF is written (the file size limit stands in for it): the
// write fails with a Turkish reason, and the good PDF from before stays whole.
TEST_F(InvoiceReportPdf, AFullDiskKeepsTheGoodPdfAndSaysSo) {
  for (int i = 0; i < 60; ++i) AddFirm(tables_.memRapor, "Firma " + std::to_string(i), 1, i);
  Write();
  const std::string before = test::FileBytes(pdf_);
  ASSERT_GT(before.size(), 16000u);
  const PreparedReport report = LayOutInvoiceReport(ShippedTemplate(), tables_.memRapor);
  std::signal(SIGXFSZ, SIG_IGN);
  rlimit previous{};
  getrlimit(RLIMIT_FSIZE, &previous);
  rlimit small = previous;
  small.rlim_cur = before.size() / 2;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  PdfReportExporter exporter;
  const test::Outcome attempt = test::Attempt([&] { exporter.Write(report, pdf_); });
  const bool written = attempt.ok;
  setrlimit(RLIMIT_FSIZE, &previous);
  EXPECT_FALSE(written);
  EXPECT_TRUE(attempt.message.contains(QStringLiteral("diskte yer kalmadı")))
      << attempt.message.toStdString();
  EXPECT_EQ(test::FileBytes(pdf_), before);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_.path()),
                          std::filesystem::directory_iterator()),
            1);
}

// Control characters in a firm name (a tab, an escape, a Windows-1254 code without a character)
// reach no export: each shows as a blank.
TEST_F(InvoiceReportPdf, ControlCharactersBecomeBlanksInEveryExport) {
  AddFirm(tables_.memRapor, "Ali\tVeli\x1B" "Ecza\x81" "Deposu", 1, 10.8);
  const PreparedReport report = Write();
  ASSERT_EQ(report.rows.size(), 1u);
  EXPECT_EQ(report.rows[0].firmName, QStringLiteral("Ali Veli Ecza Deposu"));
  for (const auto& file : WriteHtmlAndText(report)) {
    const QString content = QString::fromUtf8(test::FileBytes(file));
    EXPECT_TRUE(content.contains(QStringLiteral("Ali Veli Ecza Deposu"))) << file;
    for (const QChar c : content) {
      const char16_t u = c.unicode();
      const bool control = (u < 0x20 && u != u'\r' && u != u'\n' && u != u'\f') ||
                           (u >= 0x7F && u <= 0x9F);
      ASSERT_FALSE(control) << file << ": U+" << std::hex << static_cast<int>(u);
    }
  }
  EXPECT_TRUE(PdfText(pdf_, false).contains(QStringLiteral("Ali Veli Ecza Deposu")));
}

// A name longer than its box is cut with "…" in the PDF, the HTML and the text; an invoice of
// more than one page is numbered "Sayfa N / M" on every page, with as many rows a page as
// before; one of one page is not numbered.
TEST_F(InvoiceReportPdf, CutNamesAreMarkedAndPagesNumbered) {
  const std::string longName =
      "Firma 07 Uluslararas\xFD \xDDla\xE7 ve T\xFD" "bbi Malzeme Sanayi ve Ticaret Anonim "
      "\xDEirketi \xDDstanbul \xC7" "a\xF0layan \xDEubesi";
  for (int i = 1; i <= 60; ++i) {
    AddFirm(tables_.memRapor,
            i == 7 ? longName : "Firma " + std::string(i < 10 ? "0" : "") + std::to_string(i), 1,
            i);
  }
  const PreparedReport report = Write();
  const QStringList pages = PdfPages(pdf_);
  ASSERT_EQ(pages.size(), 2);
  EXPECT_EQ(Rows(pages[0]).size(), 49);
  EXPECT_EQ(Rows(pages[1]).size(), 11);
  EXPECT_TRUE(pages[0].contains(QStringLiteral("Sayfa 1 / 2"))) << pages[0].toStdString();
  EXPECT_TRUE(pages[1].contains(QStringLiteral("Sayfa 2 / 2")));
  EXPECT_FALSE(pages[0].contains(QStringLiteral("Sayfa 2 / 2")));

  const QString shown = PdfText(pdf_, false);
  EXPECT_TRUE(shown.contains(QStringLiteral("Firma 07 Uluslararası İlaç"))) << shown.toStdString();
  EXPECT_TRUE(shown.contains(QStringLiteral("…")));
  EXPECT_FALSE(shown.contains(QStringLiteral("Çağlayan Şubesi")));

  for (const auto& file : WriteHtmlAndText(report)) {
    const QString content = QString::fromStdString(test::FileBytes(file));
    EXPECT_TRUE(content.contains(QStringLiteral("Firma 07 Uluslararası"))) << file;
    EXPECT_TRUE(content.contains(QStringLiteral("…"))) << file;
    EXPECT_FALSE(content.contains(QStringLiteral("Çağlayan Şubesi"))) << file;
    EXPECT_TRUE(content.contains(QStringLiteral("Sayfa 2 / 2"))) << file;
  }

  tables_.memRapor.EmptyTable();
  AddFirm(tables_.memRapor, "Tek", 1, 1);
  Write();
  EXPECT_FALSE(PdfText(pdf_).contains(QStringLiteral("Sayfa")));
}

}  // namespace
}  // namespace tolvar
