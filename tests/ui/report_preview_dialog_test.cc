// The preview on the offscreen platform: pages, keys, zoom, find, thumbnails, exports, printing
// and prepared report files.
#include "ui/report_preview_dialog.h"

#include <gtest/gtest.h>

#include <QListWidget>
#include <QMenu>
#include <QPrinter>
#include <QTest>
#include <QToolBar>

#include "output/invoice_report_layout.h"
#include "output/prepared_report_file.h"
#include "output/pdf_report_exporter.h"
#include "tests/core/temp_dir.h"
#include "tests/output/report_test_util.h"

namespace tolvar {
namespace {

PreparedReport SixtyFirms() {
  LossTables tables;
  for (int i = 1; i <= 60; ++i) {
    testing::AddFirm(tables.memRapor, "Firma " + std::string(i < 10 ? "0" : "") + std::to_string(i),
                     1, i);
  }
  return PrepareInvoiceReport(testing::ShippedTemplate(), tables.memRapor);
}

TEST(ReportPreviewDialog, PagesKeysAndZoom) {
  ReportPreviewDialog dialog(SixtyFirms(), {});
  dialog.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
  EXPECT_EQ(dialog.pageCount(), 2);
  EXPECT_EQ(dialog.currentPage(), 0);
  EXPECT_DOUBLE_EQ(dialog.zoom(), 1.0);
  EXPECT_EQ(dialog.thumbnails()->count(), 2);

  QTest::keyClick(&dialog, Qt::Key_PageDown);
  EXPECT_EQ(dialog.currentPage(), 1);
  QTest::keyClick(&dialog, Qt::Key_PageDown);  // stays on the last page
  EXPECT_EQ(dialog.currentPage(), 1);
  QTest::keyClick(&dialog, Qt::Key_Home);
  EXPECT_EQ(dialog.currentPage(), 0);
  QTest::keyClick(&dialog, Qt::Key_End);
  EXPECT_EQ(dialog.currentPage(), 1);
  QTest::keyClick(&dialog, Qt::Key_PageUp);
  EXPECT_EQ(dialog.currentPage(), 0);
  dialog.thumbnails()->setCurrentRow(1);
  EXPECT_EQ(dialog.currentPage(), 1);

  dialog.zoomIn();
  EXPECT_DOUBLE_EQ(dialog.zoom(), 1.25);
  dialog.zoomOut();
  dialog.zoomOut();
  EXPECT_DOUBLE_EQ(dialog.zoom(), 0.75);
  dialog.fitPage();
  const double whole = dialog.zoom();
  dialog.fitWidth();
  EXPECT_GT(dialog.zoom(), whole);

  QTest::keyClick(&dialog, Qt::Key_Escape);
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_EQ(dialog.result(), QDialog::Rejected);
}

TEST(ReportPreviewDialog, FindMovesBetweenHitsAcrossPages) {
  ReportPreviewDialog dialog(SixtyFirms(), {});
  EXPECT_EQ(dialog.find(QStringLiteral("firma 55")), 1);
  EXPECT_EQ(dialog.currentPage(), 1);
  // 60 rows and the column caption "Firma Adı" on both pages.
  EXPECT_EQ(dialog.find(QStringLiteral("FIRMA")), 62);
  EXPECT_EQ(dialog.currentHit(), 0);
  EXPECT_EQ(dialog.currentPage(), 0);
  dialog.findPrevious();  // wraps round to the last hit, Firma 60
  EXPECT_EQ(dialog.currentHit(), 61);
  EXPECT_EQ(dialog.currentPage(), 1);
  dialog.findNext();
  EXPECT_EQ(dialog.currentHit(), 0);
  EXPECT_EQ(dialog.currentPage(), 0);
  EXPECT_EQ(dialog.find(QStringLiteral("yok böyle")), 0);
  EXPECT_EQ(dialog.currentHit(), -1);
  // The legal note reads as one text across its broken lines.
  EXPECT_EQ(dialog.find(QStringLiteral("ecza depolarına fatura edilmesi")), 1);
}

TEST(ReportPreviewDialog, ExportMenuRunsRegisteredExports) {
  int runs = 0;
  int pagesSeen = 0;
  std::vector<ReportExportEntry> exports = ReportExports();
  exports.push_back(ReportExportEntry{QStringLiteral("Deneme biçimi..."), false,
                                      [&](QWidget*, const PreparedReport& report) {
                                        ++runs;
                                        pagesSeen = static_cast<int>(report.pages.size());
                                      }});
  ReportPreviewDialog dialog(SixtyFirms(), std::move(exports));
  const QList<QAction*> actions = dialog.exportMenu()->actions();
  ASSERT_EQ(actions.size(), 2);
  EXPECT_EQ(actions[0]->text(), "PDF dosyası...");
  bool quickPdf = false;
  for (QAction* action : dialog.toolBar()->actions()) quickPdf |= action->text() == "PDF";
  EXPECT_TRUE(quickPdf);
  actions[1]->trigger();
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(pagesSeen, 2);
}

TEST(ReportPreviewDialog, PrintsEveryPageOrARange) {
  testing::TempDir dir;
  ReportPreviewDialog dialog(SixtyFirms(), {});
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(QString::fromStdString((dir.path() / "yazici.pdf").string()));
  ASSERT_TRUE(dialog.printTo(printer));
  QStringList pages = testing::PdfPages(dir.path() / "yazici.pdf");
  ASSERT_EQ(pages.size(), 2);
  EXPECT_TRUE(pages[0].contains(QStringLiteral("Firma 49")));
  EXPECT_TRUE(pages[1].contains(QStringLiteral("Genel Toplam")));

  printer.setOutputFileName(QString::fromStdString((dir.path() / "ikinci.pdf").string()));
  printer.setFromTo(2, 2);
  ASSERT_TRUE(dialog.printTo(printer));
  pages = testing::PdfPages(dir.path() / "ikinci.pdf");
  ASSERT_EQ(pages.size(), 1);
  EXPECT_TRUE(pages[0].contains(QStringLiteral("Firma 60")));
}

TEST(ReportPreviewDialog, SavedReportOpensWithTheSamePages) {
  testing::TempDir dir;
  ReportPreviewDialog dialog(SixtyFirms(), {});
  dialog.savePreparedReport(dir.path() / "rapor.tzr");

  LossTables empty;
  ReportPreviewDialog other(PrepareInvoiceReport(testing::ShippedTemplate(), empty.memRapor), {});
  EXPECT_EQ(other.pageCount(), 1);
  other.openPreparedReport(dir.path() / "rapor.tzr");
  EXPECT_EQ(other.pageCount(), 2);
  EXPECT_EQ(other.thumbnails()->count(), 2);
  EXPECT_EQ(other.find(QStringLiteral("Firma 60")), 1);

  dir.Write("bozuk.tzr", "TOLVARPR\x00\x00\x00\x01garbage");
  EXPECT_THROW(other.openPreparedReport(dir.path() / "bozuk.tzr"), PreparedReportFileError);
  EXPECT_EQ(other.pageCount(), 2);  // the shown report stays
}

TEST(ReportPreviewDialog, FileExportWritesThePdf) {
  testing::TempDir dir;
  const PreparedReport report = SixtyFirms();
  PdfReportExporter exporter;
  ASSERT_TRUE(RunFileExport(nullptr, exporter, report, dir.path() / "fatura.pdf"));
  EXPECT_EQ(testing::PdfPages(dir.path() / "fatura.pdf").size(), 2);
}

}  // namespace
}  // namespace tolvar
