// The window without a calculation: its start state, layout, legends, file boxes and grids.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QFileDialog>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <filesystem>
#include <string>
#include <vector>

#include "core/loss_tables.h"
#include "output/report/turkish_fonts.h"
#include "tests/core/temp_dir.h"
#include "tests/ui/modal_answerer.h"
#include "tests/ui/window_under_test.h"
#include "ui/detail_filter_model.h"
#include "ui/file_box.h"
#include "ui/filter_header_view.h"
#include "ui/loss_grid.h"
#include "ui/program_fonts.h"

namespace tolvar::test {
namespace {

// A working folder of the test process's own: the window writes the report template there
// when it is shown.
Settings Unused() {
  // The folder is made once per process, on the first call, and is named after the process id, so
  // test processes running side by side never share a report template.
  static const std::filesystem::path folder = [] {
    std::filesystem::path p = std::filesystem::temp_directory_path() /
                              ("tolvar-window-test-" + std::to_string(QCoreApplication::applicationPid()));
    std::filesystem::create_directories(p);
    return p;
  }();
  // Only workDir differs from the defaults, so every window in these tests starts from the same
  // settings and writes into the same per-process folder.
  Settings settings = Settings::Defaults();
  settings.workDir = folder;
  return settings;
}

// The template must exist and be non-empty while the window is shown, and be gone as soon as
// close() returns; the window itself is destroyed only when the inner scope ends.
TEST(MainWindow, ReportTemplateLivesWhileTheWindowIsOpen) {
  const Settings settings = Unused();
  const std::filesystem::path file = WorkingFiles(settings.workDir).reportTemplate;
  // Removing any file left by an earlier run keeps the exists check from passing on stale data.
  std::filesystem::remove(file);
  {
    WindowUnderTest w(settings);
    w.show();
    // Processing events lets the work queued by show() run before the file is looked for.
    QCoreApplication::processEvents();
    EXPECT_TRUE(std::filesystem::exists(file));
    EXPECT_GT(std::filesystem::file_size(file), 0u);
    w.close();
    EXPECT_FALSE(std::filesystem::exists(file));
  }
}

TEST(MainWindow, StartsOnTheDetailPageWithEverythingEmpty) {
  WindowUnderTest w(Unused());
  w.show();
  EXPECT_EQ(w.windowTitle(), QStringLiteral("Tolvar 2012"));
  const double s = w.scale();
  // The window size is the 1044 by 741 design multiplied by the screen scale and rounded; at scale
  // 1.5 that is 1566 by 1112 (741 * 1.5 = 1111.5, rounded up).
  EXPECT_EQ(w.size(), QSize(qRound(1044 * s), qRound(741 * s)));
  // Equal minimum and maximum sizes mean the user cannot resize the window.
  EXPECT_EQ(w.minimumSize(), w.maximumSize());
  // Page 1 is the middle of the three tabs, so the window opens on the second page rather than the
  // first.
  EXPECT_EQ(w.pages->currentIndex(), 1);
  EXPECT_EQ(w.pages->tabText(0), QStringLiteral("Tolvar"));
  EXPECT_EQ(w.pages->tabText(1), QStringLiteral("Stok Zarar İşlemleri"));
  EXPECT_EQ(w.pages->tabText(2), QStringLiteral("Depolar"));
  // The three legends belong to page 0, so they are hidden while page 1 is in sight.
  EXPECT_FALSE(w.priceCutLegend->isVisible());
  EXPECT_FALSE(w.kkiLegend->isVisible());
  EXPECT_FALSE(w.bothCausesLegend->isVisible());
  EXPECT_TRUE(w.registryNumberEdit->text().isEmpty());
  EXPECT_TRUE(w.warehouseEdit->text().isEmpty());
  EXPECT_TRUE(w.priceCutListBox->text().isEmpty());
  EXPECT_TRUE(w.kkiListBox->text().isEmpty());
  EXPECT_TRUE(w.priceCutListPath().isEmpty());
  EXPECT_TRUE(w.kkiListPath().isEmpty());
  EXPECT_EQ(w.priceCutProgress->value(), 0);
  EXPECT_EQ(w.kkiProgress->value(), 0);
  // The progress text is a percentage, so a value of 0 reads "0%".
  EXPECT_EQ(w.priceCutProgress->text(), QStringLiteral("0%"));
  // Closed tables show nothing; the detail footer's row count prints nothing for 0.
  for (LossGrid* grid :
       {w.priceCutGrid, w.kkiGrid, w.bothCausesGrid, w.detailGrid, w.warehousesGrid}) {
    EXPECT_EQ(grid->model()->rowCount(), 0);
  }
  // Footer column 0 holds a row count and prints an empty string for zero rows, while the summed
  // columns (4 of the warehouse grid, 7 of the detail grid) print two decimals even when empty.
  EXPECT_EQ(w.detailGrid->FooterText(0), QString());
  EXPECT_EQ(w.warehousesGrid->FooterText(4), QStringLiteral("0.00"));
  // The list line's warehouse is in the detail grid's model but out of sight.
  const int listWarehouse = w.detailGrid->model()->columnCount() - 1;
  EXPECT_EQ(w.detailGrid->model()->headerData(listWarehouse, Qt::Horizontal).toString(),
            QStringLiteral("Liste Deposu"));
  EXPECT_TRUE(w.detailGrid->view()->horizontalHeader()->isSectionHidden(listWarehouse));
  EXPECT_EQ(w.detailGrid->FooterText(7), QStringLiteral("0.00"));
  EXPECT_EQ(w.detailGrid->model()->headerData(3, Qt::Horizontal).toString(),
            QStringLiteral("Ürün Adı"));
}

// What the user sees, not only the palette: the explanations and the legends are painted in
// dark red.
TEST(MainWindow, ExplanationsAndLegendsAreDrawnDarkRed) {
  WindowUnderTest w(Unused());
  w.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
  for (QLabel* label : {w.priceCutExplanation, w.kkiExplanation, w.priceCutLegend, w.kkiLegend,
                        w.bothCausesLegend}) {
    // grab() renders the label into a pixmap, so the check sees the colours actually painted
    // rather than only the palette settings.
    const QImage image = label->grab().toImage();
    int red = 0;
    for (int y = 0; y < image.height(); ++y) {
      for (int x = 0; x < image.width(); ++x) {
        const QColor c = image.pixelColor(x, y);
        // A pixel counts as dark red when red is above 120 and green and blue are both below 60;
        // the palette colour expected elsewhere is (174, 0, 0).
        if (c.red() > 120 && c.green() < 60 && c.blue() < 60) ++red;
      }
    }
    // More than 20 such pixels are required, and the label's text is printed on failure to show
    // which label broke.
    EXPECT_GT(red, 20) << label->text().toStdString();
  }
}

TEST(MainWindow, ControlsStandWhereTheLayoutPutsThem) {
  WindowUnderTest w(Unused());
  // The expected rectangles are unscaled pixels, so any scale other than 1.0 skips the test.
  if (w.scale() != 1.0) GTEST_SKIP() << "laid out at 96 dots per inch";
  // The three panels stack with no gap: 171 + 534 + 36 = 741, the full window height.
  EXPECT_EQ(w.inputPanel->geometry(), QRect(0, 0, 1044, 171));
  EXPECT_EQ(w.pages->geometry(), QRect(0, 171, 1044, 534));
  EXPECT_EQ(w.commandPanel->geometry(), QRect(0, 705, 1044, 36));
  EXPECT_EQ(w.registryNumberEdit->geometry(), QRect(107, 10, 121, 21));
  EXPECT_EQ(w.priceCutListBox->geometry().topLeft(), QPoint(313, 36));
  EXPECT_EQ(w.priceCutListBox->width(), 291);
  EXPECT_EQ(w.kkiListBox->geometry().topLeft(), QPoint(313, 82));
  EXPECT_EQ(w.priceCutProgress->geometry().topLeft(), QPoint(644, 36));
  EXPECT_EQ(w.kkiProgress->width(), 381);
  EXPECT_EQ(w.calculateButton->geometry(), QRect(878, 107, 147, 26));
  EXPECT_EQ(w.warehouseEdit->geometry(), QRect(107, 124, 497, 21));
  EXPECT_EQ(w.bothCausesLegend->pos(), QPoint(732, 151));
  EXPECT_EQ(w.clearButton->geometry(), QRect(16, 5, 75, 25));
  EXPECT_EQ(w.invoiceButton->geometry(), QRect(847, 6, 97, 25));
  EXPECT_EQ(w.closeButton->geometry(), QRect(948, 6, 75, 25));
  EXPECT_EQ(w.invoiceButton->text(), QStringLiteral("Fatura Oluştur"));
  EXPECT_EQ(w.closeButton->text(), QStringLiteral("Çıkış"));
  EXPECT_TRUE(w.calculateButton->font().bold());
  EXPECT_EQ(w.priceCutExplanation->palette().color(QPalette::WindowText), QColor(174, 0, 0));
  EXPECT_EQ(w.priceCutLegend->font().pointSize(), 9);
  // Tahoma where it draws every Turkish letter, else a font that does.
  EXPECT_EQ(w.font().family(), WindowFamily());
  // QFontInfo reports the family that was actually resolved, so this fails if the system quietly
  // substitutes another font for the requested one.
  EXPECT_EQ(QFontInfo(w.font()).family(), WindowFamily());
  EXPECT_TRUE(DrawsTurkishLetters(WindowFamily()));
  EXPECT_EQ(w.priceCutGrid->width(), 346);
  EXPECT_EQ(w.bothCausesGrid->width(), 348);
}

// The whole keyboard road, with key events as the user types them: Tab from top to bottom and
// left to right and on out of the grid, Shift+Tab back, Enter on a button, Ctrl+Tab for pages.
TEST(MainWindow, KeyboardWalksTheWindowInReadingOrder) {
  WindowUnderTest w(Unused());
  w.show();
  w.activateWindow();
  // Focus and key events reach only an active window, so the walk waits for activation first.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
  // The grids have rows, so that a Tab inside them has cells to move to.
  MemTable& detail = w.tables().memStokZarar;
  detail.Open();
  detail.Append();
  detail.SetText(detail_field::kFirmaAdi, "Deva");
  detail.Post();
  int row = -1;
  AccumulateWarehouseInvoice(w.tables().memDepoFatura, "Akdeniz", "Deva", 1, 1, 0, row);
  // The controls above the pages, in the expected focus order; each file box contributes its edit
  // and then its ellipsis button.
  const std::vector<QWidget*> top = {w.registryNumberEdit, w.dataSetButton,
                                     w.priceCutListBox->edit(),
                                     w.priceCutListBox->ellipsis(), w.kkiListBox->edit(),
                                     w.kkiListBox->ellipsis(), w.warehouseEdit,
                                     w.calculateButton, w.pages->tabBar()};
  const std::vector<QWidget*> bottom = {w.clearButton, w.invoiceButton, w.closeButton};
  // The road runs through the controls of the page in sight.
  const struct {
    int page;
    std::vector<QWidget*> controls;
  } pages[] = {{1, {w.detailGrid->view()}},
               {2, {w.warehousesGrid->view(), w.warehouseFilesButton}}};
  for (const auto& page : pages) {
    w.pages->setCurrentIndex(page.page);
    // The full road for a page is top, then the page's controls, then bottom: 13 controls for page
    // 1 and 14 for page 2.
    std::vector<QWidget*> order = top;
    order.insert(order.end(), page.controls.begin(), page.controls.end());
    order.insert(order.end(), bottom.begin(), bottom.end());
    w.registryNumberEdit->setFocus();
    // One Tab fewer than there are controls: the focus must reach each control in turn, and the
    // last one is checked after the loop.
    for (std::size_t i = 0; i + 1 < order.size(); ++i) {
      // ASSERT stops at the first wrong step, and the message names the page and step so that
      // failure can be located.
      ASSERT_EQ(QApplication::focusWidget(), order[i]) << "page " << page.page << " Tab " << i;
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    EXPECT_EQ(QApplication::focusWidget(), order.back());
    // The walk back runs from the last index down to 1, checking each control before pressing
    // Shift+Tab, and must finish on the first control.
    for (std::size_t i = order.size() - 1; i > 0; --i) {
      ASSERT_EQ(QApplication::focusWidget(), order[i])
          << "page " << page.page << " Shift+Tab " << i;
      // Qt reports Shift+Tab as Key_Backtab with the Shift modifier, so that is what is sent.
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
    }
    EXPECT_EQ(QApplication::focusWidget(), order.front());
  }

  // Ctrl+Tab and Ctrl+Shift+Tab turn the pages round, wherever the focus is.
  w.pages->setCurrentIndex(1);
  // From page 1, Ctrl+Tab goes to 2 and then wraps to 0; Ctrl+Shift+Tab wraps back from 0 to 2.
  // The focus stays in the line edit throughout.
  QTest::keyClick(w.registryNumberEdit, Qt::Key_Tab, Qt::ControlModifier);
  EXPECT_EQ(w.pages->currentIndex(), 2);
  QTest::keyClick(w.registryNumberEdit, Qt::Key_Tab, Qt::ControlModifier);
  EXPECT_EQ(w.pages->currentIndex(), 0);
  QTest::keyClick(w.registryNumberEdit, Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(w.pages->currentIndex(), 2);

  // Enter and Return press the focused button.
  w.registryNumberEdit->setText(QStringLiteral("123"));
  // The clear button empties the registry number, so an empty edit proves the button was pressed:
  // first by Return, then by keypad Enter.
  w.clearButton->setFocus();
  QTest::keyClick(w.clearButton, Qt::Key_Return);
  EXPECT_TRUE(w.registryNumberEdit->text().isEmpty());
  w.registryNumberEdit->setText(QStringLiteral("456"));
  QTest::keyClick(w.clearButton, Qt::Key_Enter, Qt::KeypadModifier);
  EXPECT_TRUE(w.registryNumberEdit->text().isEmpty());
  int clicks = 0;
  // The counter is connected before the window's own handler is cut, so the key press is counted
  // without opening a file dialog; the lambda is not tied to the window, so the disconnect leaves
  // it in place.
  QObject::connect(w.kkiListBox, &FileBox::buttonClicked, [&clicks] { ++clicks; });
  QObject::disconnect(w.kkiListBox, &FileBox::buttonClicked, &w, nullptr);
  QTest::keyClick(w.kkiListBox->ellipsis(), Qt::Key_Return);
  EXPECT_EQ(clicks, 1);
  clicks = 0;
  // Same check for the warehouse files button, with the window's handler cut first so only the
  // counter runs.
  QObject::disconnect(w.warehouseFilesButton, &QPushButton::clicked, &w, nullptr);
  QObject::connect(w.warehouseFilesButton, &QPushButton::clicked, [&clicks] { ++clicks; });
  QTest::keyClick(w.warehouseFilesButton, Qt::Key_Return);
  EXPECT_EQ(clicks, 1);
}

TEST(MainWindow, LegendsShowExactlyOnTheFirmPage) {
  WindowUnderTest w(Unused());
  w.show();
  // Legends are visible on page 0 only and are hidden again on leaving it.
  w.pages->setCurrentIndex(0);
  EXPECT_TRUE(w.priceCutLegend->isVisible());
  EXPECT_TRUE(w.kkiLegend->isVisible());
  EXPECT_TRUE(w.bothCausesLegend->isVisible());
  w.pages->setCurrentIndex(1);
  EXPECT_FALSE(w.priceCutLegend->isVisible());
  EXPECT_FALSE(w.bothCausesLegend->isVisible());
}

TEST(MainWindow, ListPathsAreTheBoxTextsWithoutQuotes) {
  WindowUnderTest w(Unused());
  // keyClicks types the text key by key, as a user would, so the box keeps it verbatim, quotes
  // included.
  QTest::keyClicks(w.priceCutListBox->edit(), QStringLiteral("\"/tmp/Stok \"Zarar\".csv\""));
  EXPECT_EQ(w.priceCutListBox->text(), QStringLiteral("\"/tmp/Stok \"Zarar\".csv\""));
  // The path getter drops every quote character, wherever it stands: the four quotes typed above
  // all vanish, giving /tmp/Stok Zarar.csv.
  EXPECT_EQ(w.priceCutListPath(), QStringLiteral("/tmp/Stok Zarar.csv"));
  EXPECT_TRUE(w.kkiListPath().isEmpty());
  // A box holding only two quotes yields an empty path.
  w.kkiListBox->setText(QStringLiteral("\"\""));
  EXPECT_TRUE(w.kkiListPath().isEmpty());
  w.priceCutListBox->edit()->clear();
  EXPECT_TRUE(w.priceCutListPath().isEmpty());
}

TEST(MainWindow, OneFileDialogServesBothBoxes) {
  TempDir folder;
  // chosen exists on disk with one byte of content; missing names a file in the same folder that
  // is never written.
  const QString chosen =
      QString::fromStdString(folder.Write("fiyat listesi.csv", "x").string());
  const QString missing = QString::fromStdString((folder.path() / "yok.csv").string());
  WindowUnderTest w(Unused());
  w.show();

  // Steps are queued before each click, because the click blocks in the modal dialog until the
  // answerer acts on it.
  ModalAnswerer answerer;
  answerer.ThenChooseFile(chosen);
  QTest::mouseClick(w.priceCutListBox->ellipsis(), Qt::LeftButton);
  EXPECT_EQ(w.priceCutListBox->text(), chosen);
  EXPECT_EQ(w.priceCutListPath(), chosen);

  // The KKI box's dialog opens on the file chosen last; confirming takes it.
  QString offered;
  // A hand-written step reads the file the dialog opens with and then confirms it unchanged.
  answerer.Then([&offered](QWidget* dialog) {
    auto* files = qobject_cast<QFileDialog*>(dialog);
    offered = files->selectedFiles().value(0);
    static_cast<QDialog*>(files)->accept();
  });
  QTest::mouseClick(w.kkiListBox->ellipsis(), Qt::LeftButton);
  // The second box's dialog offers the first box's last choice, showing that both boxes share one
  // dialog.
  EXPECT_EQ(offered, chosen);
  EXPECT_EQ(w.kkiListPath(), chosen);

  // Cancelling changes nothing; a file that does not exist is taken as named.
  answerer.ThenChooseFile(QString());
  QTest::mouseClick(w.kkiListBox->ellipsis(), Qt::LeftButton);
  EXPECT_EQ(w.kkiListBox->text(), chosen);
  answerer.ThenChooseFile(missing);
  QTest::mouseClick(w.kkiListBox->ellipsis(), Qt::LeftButton);
  EXPECT_EQ(w.kkiListPath(), missing);
  EXPECT_EQ(w.priceCutListPath(), chosen);

  // Four dialogs in all: the first choice, the confirmed offer, the cancel and the missing file.
  // done() shows that every queued step was used.
  ASSERT_EQ(answerer.seen().size(), 4u);
  EXPECT_EQ(answerer.seen()[0].title, QStringLiteral("Dosya Seçiniz"));
  EXPECT_TRUE(answerer.done());
}

TEST(MainWindow, DetailGridOffersTheExportMenu) {
  WindowUnderTest w(Unused());
  const QList<QAction*> actions = w.exportMenu->actions();
  ASSERT_EQ(actions.size(), 2);
  EXPECT_EQ(actions[0]->text(), QStringLiteral("Excel Dosyası"));
  EXPECT_EQ(actions[1]->text(), QStringLiteral("XLS Dosyası"));
  // With a custom policy the view emits customContextMenuRequested instead of showing a default
  // menu, so the window decides what menu appears.
  EXPECT_EQ(w.detailGrid->view()->contextMenuPolicy(), Qt::CustomContextMenu);
}

}  // namespace
}  // namespace tolvar::test

namespace tolvar::test {
namespace {

// Appends one posted row with a sequence number, firm and price; the table must already be open.
void AddDetail(MemTable& table, int number, const char* firm, double price) {
  table.Append();
  table.SetInteger(detail_field::kSiraNo, number);
  table.SetText(detail_field::kFirmaAdi, firm);
  table.SetCurrency(detail_field::kFiyat, price);
  table.Post();
}

// Collects a column's display texts from top to bottom in the model's current order, so sorting
// and filtering show up in the result.
QStringList Column(QAbstractItemModel* model, int column) {
  QStringList texts;
  for (int row = 0; row < model->rowCount(); ++row) {
    texts << model->index(row, column).data().toString();
  }
  return texts;
}

TEST(MainWindow, DetailGridSortsByAHeaderClickAndFiltersThroughItsArrow) {
  WindowUnderTest w(Unused());
  w.show();
  MemTable& detail = w.tables().memStokZarar;
  detail.Open();
  AddDetail(detail, 1, "Zeta", 1);
  AddDetail(detail, 2, "Abdi", 2);
  AddDetail(detail, 3, "Zeta", 3);
  QTableView* view = w.detailGrid->view();
  QHeaderView* header = view->horizontalHeader();
  // The view's own model is the one it displays, so reading it gives rows in the order and
  // selection the user sees.
  QAbstractItemModel* shown = view->model();
  EXPECT_EQ(Column(shown, 0), (QStringList{"1", "2", "3"}));  // table order at first

  const int firm = 2;
  // The left half of section 2 is used as the caption area, and a click at its centre sorts rather
  // than opening the filter arrow.
  const QRect caption(header->sectionViewportPosition(firm), 0, header->sectionSize(firm) / 2,
                      header->height());
  QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, caption.center());
  // One click sorts ascending by firm.
  EXPECT_EQ(Column(shown, firm), (QStringList{"Abdi", "Zeta", "Zeta"}));

  auto* filterHeader = qobject_cast<FilterHeaderView*>(header);
  ASSERT_NE(filterHeader, nullptr);
  // A click on the arrow rectangle opens the column's filter popup as the active popup widget.
  QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, filterHeader->ArrowRect(firm).center());
  auto* popup = qobject_cast<ColumnFilterPopup*>(QApplication::activePopupWidget());
  ASSERT_NE(popup, nullptr);
  QAbstractItemModel* values = popup->list()->model();
  // The list starts with "(Tümü)" and then gives each distinct value once, sorted, so the two Zeta
  // rows give one entry.
  EXPECT_EQ(Column(values, 0), (QStringList{"(Tümü)", "Abdi", "Zeta"}));
  // Choosing Zeta (list row 2) keeps rows 1 and 3. The footer then counts 2 rows and sums their
  // prices, 1 + 3 = 4.00.
  QTest::mouseClick(popup->list()->viewport(), Qt::LeftButton, {},
                    popup->list()->visualRect(values->index(2, 0)).center());
  EXPECT_EQ(Column(shown, 0), (QStringList{"1", "3"}));
  EXPECT_EQ(w.detailGrid->FooterText(0), QStringLiteral("2"));
  EXPECT_EQ(w.detailGrid->FooterText(7), QStringLiteral("4.00"));
  EXPECT_TRUE(w.detailView()->HasColumnFilter(firm));

  // "(Tümü)" shows every row again.
  ColumnFilterPopup* again = filterHeader->OpenFilter(firm);
  QTest::mouseClick(again->list()->viewport(), Qt::LeftButton, {},
                    again->list()->visualRect(again->list()->model()->index(0, 0)).center());
  EXPECT_EQ(shown->rowCount(), 3);
  EXPECT_EQ(w.detailGrid->FooterText(0), QStringLiteral("3"));
}

}  // namespace
}  // namespace tolvar::test

namespace tolvar::test {
namespace {

TEST(MainWindow, BothMenuEntriesExportTheDetailGridAsItStands) {
  TempDir folder;
  WindowUnderTest w(Unused());
  w.show();
  MemTable& detail = w.tables().memStokZarar;
  detail.Open();
  AddDetail(detail, 1, "Zeta", 1);
  AddDetail(detail, 2, "Abdi", 2);
  // The target is named .xlsx, but the XLS entry writes liste.xls, so the extension is replaced to
  // match the format.
  const QString target = QString::fromStdString((folder.path() / "liste.xlsx").string());
  ModalAnswerer answerer;
  answerer.ThenChooseFile(target);
  // The second step presses the button of the confirmation that follows the save.
  answerer.ThenPress(QStringLiteral("&Tamam"));
  w.exportXlsAction->trigger();
  EXPECT_TRUE(std::filesystem::exists(folder.path() / "liste.xls"));
  ASSERT_EQ(answerer.seen().size(), 2u);
  // The second recorded dialog is the confirmation: its text ends with the saved-file phrase and
  // its title is "Onay".
  EXPECT_TRUE(answerer.seen()[1].text.endsWith(QStringLiteral(" dosyaya kaydedildi")));
  EXPECT_EQ(answerer.seen()[1].title, QStringLiteral("Onay"));

  // Cancelled: nothing more is shown.
  answerer.ThenChooseFile(QString());
  w.exportExcelAction->trigger();
  EXPECT_EQ(answerer.seen().size(), 3u);
  EXPECT_TRUE(answerer.done());
}

}  // namespace
}  // namespace tolvar::test
