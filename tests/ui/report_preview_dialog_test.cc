// The preview on the offscreen platform: pages, keys, zoom, find, thumbnails, exports, printing
// and prepared report files.
#include "output/unicode_text.h"
#include "ui/report_preview_dialog.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QSplitter>
#include <QStyle>
#include <QStyleOptionToolButton>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include "output/report/invoice_report_layout.h"
#include "output/report/prepared_report_file.h"
#include "output/export/pdf_report_exporter.h"
#include "tests/core/temp_dir.h"
#include "tests/output/report_test_util.h"
#include "tests/ui/modal_answerer.h"

namespace tolvar {
namespace {

// Builds a report of sixty firms that the shipped template lays out on two pages; the first page
// holds up to "Firma 49" and the second the rest with "Genel Toplam". Numbers below 10 get a
// leading "0", so every name has two digits.
PreparedReport SixtyFirms() {
  LossTables tables;
  for (int i = 1; i <= 60; ++i) {
    test::AddFirm(tables.memRapor, "Firma " + std::string(i < 10 ? "0" : "") + std::to_string(i),
                     1, i);
  }
  return LayOutInvoiceReport(test::ShippedTemplate(), tables.memRapor);
}

// Most tests below rely on the count of two pages, the first ending at Firma 49.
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
  // Page Down on the last page stays on that page rather than wrapping round.
  QTest::keyClick(&dialog, Qt::Key_PageDown);  // stays on the last page
  EXPECT_EQ(dialog.currentPage(), 1);
  QTest::keyClick(&dialog, Qt::Key_Home);
  EXPECT_EQ(dialog.currentPage(), 0);
  QTest::keyClick(&dialog, Qt::Key_End);
  EXPECT_EQ(dialog.currentPage(), 1);
  QTest::keyClick(&dialog, Qt::Key_PageUp);
  EXPECT_EQ(dialog.currentPage(), 0);
  // Choosing a thumbnail row moves the shown page, so the list and the page stay in step.
  dialog.thumbnails()->setCurrentRow(1);
  EXPECT_EQ(dialog.currentPage(), 1);
  // Shown from the tool bar, the thumbnails take their own width and the page the rest.
  for (QAction* action : dialog.toolBar()->actions()) {
    // The action is found by its visible text, so renaming it breaks this lookup.
    if (action->text() == QStringLiteral("Küçük resimler")) action->trigger();
  }
  ASSERT_TRUE(dialog.thumbnails()->isVisible());
  auto* splitter = qobject_cast<QSplitter*>(dialog.thumbnails()->parentWidget());
  ASSERT_NE(splitter, nullptr);
  // The splitter's first section is the thumbnail list, and its size matches the list's own width.
  EXPECT_EQ(splitter->sizes().value(0), dialog.thumbnails()->width());

  // The trace 1.0 → 1.25 → 1.0 → 0.75 shows equal steps of 0.25 around 1.0.
  dialog.ZoomIn();
  EXPECT_DOUBLE_EQ(dialog.zoom(), 1.25);
  dialog.ZoomOut();
  dialog.ZoomOut();
  EXPECT_DOUBLE_EQ(dialog.zoom(), 0.75);
  dialog.FitPage();
  const double whole = dialog.zoom();
  dialog.FitWidth();
  // On the portrait 220 × 297 mm page, fitting the width allows a larger zoom than fitting the
  // whole page.
  EXPECT_GT(dialog.zoom(), whole);

  // Escape closes the preview as a rejected dialog.
  QTest::keyClick(&dialog, Qt::Key_Escape);
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_EQ(dialog.result(), QDialog::Rejected);
}

TEST(ReportPreviewDialog, OpensMaximisedWithTheWholeToolBarIn1024Pixels) {
  ReportPreviewDialog dialog(SixtyFirms(), ReportExports());
  dialog.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
  EXPECT_TRUE(dialog.isMaximized());
  // Maximised means the frame covers exactly the screen's available area.
  EXPECT_EQ(dialog.frameGeometry(), dialog.screen()->availableGeometry());

  dialog.showNormal();
  dialog.resize(1024, 700);
  QToolBar* bar = dialog.toolBar();
  // The resize takes effect through events, so the width is polled until the bar reaches 1024
  // pixels.
  QTRY_COMPARE(bar->width(), 1024);
  QApplication::processEvents();
  // Nothing is pushed behind the bar's extension button: every action has its button inside
  // the bar, shown.
  auto* extension = bar->findChild<QWidget*>(QStringLiteral("qt_toolbar_ext_button"));
  // "qt_toolbar_ext_button" is the object name Qt gives the bar's overflow button; while it is
  // hidden, no action has overflowed.
  ASSERT_NE(extension, nullptr);
  EXPECT_FALSE(extension->isVisible());
  int buttons = 0;
  for (QAction* action : bar->actions()) {
    if (action->isSeparator()) continue;
    QWidget* widget = bar->widgetForAction(action);
    ASSERT_NE(widget, nullptr);
    EXPECT_TRUE(widget->isVisible()) << action->text().toStdString();
    // Each action's widget must lie wholly inside the bar, not cut off at its edge.
    EXPECT_TRUE(bar->rect().contains(widget->geometry())) << action->text().toStdString();
    if (qobject_cast<QToolButton*>(widget) != nullptr) ++buttons;
  }
  // Only tool buttons are counted; other widgets in the bar and separators are not.
  EXPECT_EQ(buttons, 19);  // with Dışa aktar, PDF, E-posta and Kapat
  // The buttons, most of them icons only, carry their full names.
  for (auto* button : bar->findChildren<QToolButton*>()) {
    // The overflow button is skipped, since it is not one of the report's actions.
    if (button->objectName() != QStringLiteral("qt_toolbar_ext_button")) {
      EXPECT_FALSE(button->toolTip().isEmpty()) << button->text().toStdString();
    }
  }
}

TEST(ReportPreviewDialog, ExportButtonShowsItsArrowAndOpensTheMenu) {
  ReportPreviewDialog dialog(SixtyFirms(), ReportExports());
  dialog.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
  QToolButton* button = dialog.exportButton();
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(button->menu(), dialog.exportMenu());
  EXPECT_EQ(button->popupMode(), QToolButton::MenuButtonPopup);
  QStyleOptionToolButton option;
  option.initFrom(button);
  // The option describes a split button with a menu, so the style reports the size of its arrow
  // part.
  option.subControls = QStyle::SC_ToolButton | QStyle::SC_ToolButtonMenu;
  option.features = QStyleOptionToolButton::MenuButtonPopup | QStyleOptionToolButton::HasMenu;
  const QRect arrow = button->style()->subControlRect(QStyle::CC_ToolButton, &option,
                                                      QStyle::SC_ToolButtonMenu, button);
  // An arrow at least 10 pixels wide is shown and can be clicked.
  EXPECT_GE(arrow.width(), 10);

  // A click on the button's text opens the menu as well.
  bool menuShown = false;
  // The timer fires from the event loop that runs while the menu is open; closing the menu there
  // lets mouseClick return.
  QTimer::singleShot(0, &dialog, [&] {
    menuShown = QApplication::activePopupWidget() == dialog.exportMenu();
    dialog.exportMenu()->close();
  });
  // x = 8 lands on the text side of the button, away from the arrow.
  QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(8, button->height() / 2));
  EXPECT_TRUE(menuShown);
}

TEST(ReportPreviewDialog, FindMovesBetweenHitsAcrossPages) {
  ReportPreviewDialog dialog(SixtyFirms(), {});
  // Find returns the number of hits and shows the page of the first one; "firma 55" matches "Firma
  // 55" regardless of case.
  EXPECT_EQ(dialog.Find(QStringLiteral("firma 55")), 1);
  EXPECT_EQ(dialog.currentPage(), 1);
  // 60 rows and the column caption "Firma Adı" on both pages.
  EXPECT_EQ(dialog.Find(QStringLiteral("FIRMA")), 62);
  EXPECT_EQ(dialog.currentHit(), 0);
  EXPECT_EQ(dialog.currentPage(), 0);
  // The hits run from 0 to 61 in page order, so stepping back from hit 0 lands on hit 61, on the
  // second page.
  dialog.FindPrevious();  // wraps round to the last hit, Firma 60
  EXPECT_EQ(dialog.currentHit(), 61);
  EXPECT_EQ(dialog.currentPage(), 1);
  dialog.FindNext();
  EXPECT_EQ(dialog.currentHit(), 0);
  EXPECT_EQ(dialog.currentPage(), 0);
  // A search with no hits returns 0 and sets the current hit to -1.
  EXPECT_EQ(dialog.Find(QStringLiteral("yok böyle")), 0);
  EXPECT_EQ(dialog.currentHit(), -1);
  // The legal note reads as one text across its broken lines.
  EXPECT_EQ(dialog.Find(QStringLiteral("ecza depolarına fatura edilmesi")), 1);
}

TEST(ReportPreviewDialog, ExportMenuRunsRegisteredExports) {
  int runs = 0;
  int pagesSeen = 0;
  std::vector<ReportExportEntry> exports = ReportExports();
  // The added entry's callback gets the parent widget and the report, so it records how many pages
  // it was given.
  exports.push_back(ReportExportEntry{QStringLiteral("Deneme biçimi..."), false,
                                      [&](QWidget*, const PreparedReport& report) {
                                        ++runs;
                                        pagesSeen = static_cast<int>(report.pages.size());
                                      }});
  ReportPreviewDialog dialog(SixtyFirms(), std::move(exports));
  const QList<QAction*> actions = dialog.exportMenu()->actions();
  // The six entries of ReportExports() come first, in their order, and the added entry is seventh.
  ASSERT_EQ(actions.size(), 7);
  EXPECT_EQ(actions[0]->text(), "PDF dosyası...");
  EXPECT_EQ(actions[1]->text(), "HTML dosyası...");
  EXPECT_EQ(actions[2]->text(), "CSV dosyası...");
  EXPECT_EQ(actions[3]->text(), "Metin dosyası (nokta vuruşlu yazıcılar için)...");
  EXPECT_EQ(actions[4]->text(), "Excel tablosu (xlsx)...");
  EXPECT_EQ(actions[5]->text(), "E-posta ile gönder...");
  bool quickPdf = false;
  bool quickMail = false;
  // The PDF and e-mail exports are also reachable as tool bar actions, matched by their text.
  for (QAction* action : dialog.toolBar()->actions()) {
    quickPdf |= action->text() == "PDF";
    quickMail |= action->text() == "E-posta";
  }
  EXPECT_TRUE(quickPdf);
  EXPECT_TRUE(quickMail);
  actions[6]->trigger();
  EXPECT_EQ(runs, 1);
  // The export receives the whole two-page report.
  EXPECT_EQ(pagesSeen, 2);
}

TEST(ReportPreviewDialog, PrintsEveryPageOrARange) {
  test::TempDir dir;
  ReportPreviewDialog dialog(SixtyFirms(), {});
  // PrintTo prints straight to this printer with no dialog, here into a PDF file.
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(QString::fromStdString((dir.path() / "yazici.pdf").string()));
  ASSERT_TRUE(dialog.PrintTo(printer));
  QStringList pages = test::PdfPages(dir.path() / "yazici.pdf");
  ASSERT_EQ(pages.size(), 2);
  EXPECT_TRUE(pages[0].contains(QStringLiteral("Firma 49")));
  EXPECT_TRUE(pages[1].contains(QStringLiteral("Genel Toplam")));

  printer.setOutputFileName(QString::fromStdString((dir.path() / "ikinci.pdf").string()));
  // setFromTo takes page numbers from 1, so 2 to 2 prints only the second page.
  printer.setFromTo(2, 2);
  ASSERT_TRUE(dialog.PrintTo(printer));
  pages = test::PdfPages(dir.path() / "ikinci.pdf");
  ASSERT_EQ(pages.size(), 1);
  EXPECT_TRUE(pages[0].contains(QStringLiteral("Firma 60")));
}

// Returns the full paper size in millimetres, margins included.
QSizeF PaperMillimetres(QPrinter& printer) {
  return printer.pageLayout().fullRect(QPageLayout::Millimeter).size();
}

// The print dialog's own "Print to File (PDF)" entry, writing `file`.
void PrintToFile(QWidget* shown, const QString& file) {
  auto* dialog = qobject_cast<QPrintDialog*>(shown);
  ASSERT_NE(dialog, nullptr);
  auto* printers = dialog->findChild<QComboBox*>(QStringLiteral("printers"));
  ASSERT_NE(printers, nullptr);
  // The last entry of the printers combo is taken to be printing to a file.
  printers->setCurrentIndex(printers->count() - 1);
  auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("filename"));
  ASSERT_NE(name, nullptr);
  name->setText(file);
  dialog->accept();
}

// Without a report paper of its own, the print dialog would fall back to its default size.
TEST(ReportPreviewDialog, PrintsOnTheReportsOwnPaperUnlessTheUserChoosesAnother) {
  test::TempDir dir;
  ReportPreviewDialog dialog(SixtyFirms(), {});
  // The printer starts out on the report's own 220 × 297 mm paper.
  EXPECT_NEAR(PaperMillimetres(dialog.printer()).width(), 220, 0.1);
  EXPECT_NEAR(PaperMillimetres(dialog.printer()).height(), 297, 0.1);

  // Through the print dialog to a PDF file: the dialog has no entry for 220 × 297 mm and would
  // hand back Letter.
  const QString file = QString::fromStdString((dir.path() / "dosya.pdf").string());
  {
    test::ModalAnswerer answerer;
    answerer.Then([&](QWidget* shown) { PrintToFile(shown, file); });
    dialog.Print();
    EXPECT_TRUE(answerer.done());
  }
  EXPECT_EQ(test::PdfPages(dir.path() / "dosya.pdf").size(), 2);
  // 220 mm is 623.6 points and 297 mm is 841.9 points, so the pattern accepts 623 or 624 by 841 or
  // 842, with any decimals.
  EXPECT_TRUE(test::PdfInfo(dir.path() / "dosya.pdf")
                  .contains(QRegularExpression(
                      QStringLiteral("Page size:\\s+62[34](\\.\\d+)? x 84[12](\\.\\d+)? pts"))))
      << test::PdfInfo(dir.path() / "dosya.pdf").toStdString();
  EXPECT_NEAR(PaperMillimetres(dialog.printer()).width(), 220, 0.1);

  // A cancelled dialog leaves the paper as it was.
  {
    test::ModalAnswerer answerer;
    answerer.Then([](QWidget* shown) { static_cast<QDialog*>(shown)->reject(); });
    dialog.Print();
  }
  EXPECT_NEAR(PaperMillimetres(dialog.printer()).width(), 220, 0.1);

  // A4 chosen in the printer properties is printed on, and stays for the next print.
  const QString a4File = QString::fromStdString((dir.path() / "a4.pdf").string());
  {
    test::ModalAnswerer answerer;
    answerer.Then([](QWidget* shown) {
      auto* properties = shown->findChild<QPushButton*>(QStringLiteral("properties"));
      ASSERT_NE(properties, nullptr);
      // The click is queued rather than made here, so the properties dialog opens after this step
      // has returned.
      QTimer::singleShot(0, properties, &QPushButton::click);
    });
    answerer.Then([](QWidget* shown) {
      auto* size = shown->findChild<QComboBox*>(QStringLiteral("pageSizeCombo"));
      ASSERT_NE(size, nullptr);
      int a4 = -1;
      // Items are compared by the QPageSize in their data, not by their text.
      for (int i = 0; i < size->count() && a4 < 0; ++i) {
        if (size->itemData(i).value<QPageSize>().id() == QPageSize::A4) a4 = i;
      }
      // A4 must not be the first item, because the step before it is used as the starting point.
      ASSERT_GT(a4, 0);
      // As a user picks it with the keyboard.
      size->setCurrentIndex(a4 - 1);
      size->setFocus();
      QTest::keyClick(size, Qt::Key_Down);
      ASSERT_EQ(size->currentIndex(), a4);
      static_cast<QDialog*>(shown)->accept();
    });
    answerer.Then([&](QWidget* shown) { PrintToFile(shown, a4File); });
    dialog.Print();
    EXPECT_TRUE(answerer.done());
  }
  EXPECT_TRUE(test::PdfInfo(dir.path() / "a4.pdf")
                  .contains(QRegularExpression(
                      QStringLiteral("Page size:\\s+595(\\.\\d+)? x 84[12](\\.\\d+)? pts"))))
      << test::PdfInfo(dir.path() / "a4.pdf").toStdString();
  EXPECT_NEAR(PaperMillimetres(dialog.printer()).width(), 210, 0.1);
  EXPECT_NEAR(PaperMillimetres(dialog.printer()).height(), 297, 0.1);

  // Another report brings its own paper back.
  dialog.SaveReportFile(dir.path() / "rapor.tzr");
  dialog.OpenReportFile(dir.path() / "rapor.tzr");
  EXPECT_NEAR(PaperMillimetres(dialog.printer()).width(), 220, 0.1);
}

TEST(ReportPreviewDialog, PageSetupWithoutAChoiceKeepsTheReportsPaper) {
  ReportPreviewDialog dialog(SixtyFirms(), {});
  test::ModalAnswerer answerer;
  // Accepting page setup unchanged must not replace the report's paper with the dialog's default.
  answerer.Then([](QWidget* shown) { static_cast<QDialog*>(shown)->accept(); });
  dialog.PageSetup();
  EXPECT_TRUE(answerer.done());
  EXPECT_NEAR(PaperMillimetres(dialog.printer()).width(), 220, 0.1);
  EXPECT_NEAR(PaperMillimetres(dialog.printer()).height(), 297, 0.1);
}

TEST(ReportPreviewDialog, SavedReportOpensWithTheSamePages) {
  test::TempDir dir;
  ReportPreviewDialog dialog(SixtyFirms(), {});
  dialog.SaveReportFile(dir.path() / "rapor.tzr");

  LossTables empty;
  // An empty loss table still lays out one page, the form without rows.
  ReportPreviewDialog other(LayOutInvoiceReport(test::ShippedTemplate(), empty.memRapor), {});
  EXPECT_EQ(other.pageCount(), 1);
  other.OpenReportFile(dir.path() / "rapor.tzr");
  EXPECT_EQ(other.pageCount(), 2);
  EXPECT_EQ(other.thumbnails()->count(), 2);
  EXPECT_EQ(other.Find(QStringLiteral("Firma 60")), 1);

  // These bytes do not form a readable report file.
  dir.Write("bozuk.tzr", "TOLVARPR\x00\x00\x00\x01garbage");
  EXPECT_THROW(other.OpenReportFile(dir.path() / "bozuk.tzr"), Error);
  // When opening fails, the report shown before is kept in full.
  EXPECT_EQ(other.pageCount(), 2);  // the shown report stays
}

TEST(ReportPreviewDialog, FileExportWritesThePdf) {
  test::TempDir dir;
  const PreparedReport report = SixtyFirms();
  PdfReportExporter exporter;
  // RunFileExport works without a parent widget, writes the file through the exporter and returns
  // true when it succeeds.
  ASSERT_TRUE(RunFileExport(nullptr, exporter, report, dir.path() / "fatura.pdf"));
  EXPECT_EQ(test::PdfPages(dir.path() / "fatura.pdf").size(), 2);
}

}  // namespace
}  // namespace tolvar
