/*
 * Tests the loss table model, the money and count formats it uses, and the LossGrid view built on
 * it. The model sits over one MemTable of LossTables, with a column set and a MoneyFormat, and
 * follows the table as it changes. Open, Close and EmptyTable reset it, each posted append emits
 * rowsInserted, and an edit emits dataChanged. Between nested DisableControls and EnableControls
 * calls it keeps its old rows and then inserts the held rows all at once. The grid stretches its
 * columns to fill the viewport, keeps the shown and hidden columns chosen from its header menu
 * through model resets, and gives a tool tip only for text a column cuts.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QHeaderView>
#include <QContextMenuEvent>
#include <QHelpEvent>
#include <QMenu>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <QToolTip>

#include "core/loss_tables.h"
#include "output/unicode_text.h"
#include "ui/loss_grid.h"
#include "ui/loss_table_model.h"
#include "ui/number_formats.h"
#include "ui/table_roles.h"
#include "ui/view_sheet.h"

namespace tolvar::test {
namespace {

// Appends and posts one firm-total row. The tests count one rowsInserted signal for each posted
// row.
void AddFirm(MemTable& table, const char* firm, int count, double amount) {
  table.Append();
  table.SetText(firm_field::kFirmaAdi, firm);
  table.SetInteger(firm_field::kAdet, count);
  table.SetFloat(firm_field::kTutar, amount);
  table.Post();
}

// Writes only the row number, loss type, firm, barcode and price; UrunAdi and the other detail
// fields stay unwritten, which the empty-cell checks rely on.
void AddDetail(MemTable& table, int number, const char* firm, double price) {
  table.Append();
  table.SetInteger(detail_field::kSiraNo, number);
  table.SetText(detail_field::kZararTipi, "Fiyat \xDDndirimi");
  table.SetText(detail_field::kFirmaAdi, firm);
  table.SetText(detail_field::kBarkod, "08690000000001");
  table.SetCurrency(detail_field::kFiyat, price);
  table.Post();
}

// Money in the Turkish locale as the checks show: two decimals, comma grouping, point decimals and
// a " TL" suffix, so 1234.5678 gives "1,234.57 TL".
MoneyFormat Turkish() { return MoneyFormat::ForLocale(QLocale(QLocale::Turkish, QLocale::Turkey)); }

// FormatMoney rounds to two decimals (1234567.891 gives "1,234,567.89"). FormatCount gives an
// empty string for 0, which is why the count footer of an empty table prints nothing.
TEST(NumberFormats, GroupsWithCommaAndPoint) {
  EXPECT_EQ(FormatMoney(1234.5), QStringLiteral("1,234.50"));
  EXPECT_EQ(FormatMoney(-1234.5), QStringLiteral("-1,234.50"));
  EXPECT_EQ(FormatMoney(0), QStringLiteral("0.00"));
  EXPECT_EQ(FormatMoney(1234567.891), QStringLiteral("1,234,567.89"));
  EXPECT_EQ(FormatCount(0), QString());
  EXPECT_EQ(FormatCount(12345), QStringLiteral("12345"));
  EXPECT_EQ(Turkish().Format(1234.5678), QStringLiteral("1,234.57 TL"));
  EXPECT_EQ(Turkish().Format(-1234.5678), QStringLiteral("-1,234.57 TL"));
  // The display format has a positive and a negative section, with the currency text quoted.
  EXPECT_EQ(Turkish().DisplayFormat(), QStringLiteral(",0.00 \"TL\";-,0.00 \"TL\""));
  const MoneyFormat us = MoneyFormat::ForLocale(QLocale(QLocale::English, QLocale::UnitedStates));
  EXPECT_EQ(us.Format(1234.5678), QStringLiteral("$1,234.57"));
  const MoneyFormat japan = MoneyFormat::ForLocale(QLocale(QLocale::Japanese, QLocale::Japan));
  // The Japanese locale's currency has no minor unit, so the format takes 0 decimals.
  EXPECT_EQ(japan.decimals, 0);
}

// A model over a closed table still has its three columns and headers, but no rows; the money
// footer reads 0.00.
TEST(LossTableModel, ShowsNothingForAClosedTableAndFollowsOpenAndClose) {
  LossTables tables;
  LossTableModel model(tables.memFiyatDusen, FirmTotalColumns(), Turkish());
  EXPECT_EQ(model.rowCount(), 0);
  EXPECT_EQ(model.columnCount(), 3);
  EXPECT_EQ(model.headerData(0, Qt::Horizontal).toString(), QStringLiteral("FirmaAdi"));
  EXPECT_EQ(model.FooterText(1), QString());  // "#" prints nothing for 0
  EXPECT_EQ(model.FooterText(2), QStringLiteral("0.00"));

  // The spy is made after construction, so it counts only the resets that Open and Close cause.
  QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
  tables.memFiyatDusen.Open();
  AddFirm(tables.memFiyatDusen, "Abdi \xDDla\xE7", 3, 1234.5);
  AddFirm(tables.memFiyatDusen, "Zeta", 1, -2469.0);
  ASSERT_EQ(model.rowCount(), 2);
  // The text stored in the table comes back converted for display, as the expected İ and ç show.
  EXPECT_EQ(model.data(model.index(0, 0)).toString(), QStringLiteral("Abdi İlaç"));
  EXPECT_EQ(model.data(model.index(0, 2)).toString(), QStringLiteral("1,234.50"));
  EXPECT_EQ(model.data(model.index(1, 2)).toString(), QStringLiteral("-2,469.00"));
  // kRawValueRole gives the stored value without formatting, here the integer 3.
  EXPECT_EQ(model.data(model.index(0, 1), kRawValueRole), QVariant(3));
  // Count footer: 3 + 1 = 4. Money footer: 1234.5 + (-2469.0) = -1234.5, shown as "-1,234.50".
  EXPECT_EQ(model.headerData(1, Qt::Horizontal, kFooterRole), QVariant(4));
  EXPECT_EQ(model.FooterText(1), QStringLiteral("4"));
  EXPECT_EQ(model.FooterText(2), QStringLiteral("-1,234.50"));
  EXPECT_EQ(model.headerData(2, Qt::Horizontal, kDisplayFormatRole).toString(),
            QStringLiteral(",0.00;-,0.00"));
  // A text column has no display format.
  EXPECT_EQ(model.headerData(0, Qt::Horizontal, kDisplayFormatRole).toString(), QString());

  // Closing the table clears both the rows and the footers.
  tables.memFiyatDusen.Close();
  EXPECT_EQ(model.rowCount(), 0);
  EXPECT_EQ(model.FooterText(1), QString());
  EXPECT_GE(resets.count(), 2);
}

TEST(LossTableModel, AppendsAndChangesRowsWithoutAReset) {
  LossTables tables;
  tables.memStokZarar.Open();
  LossTableModel model(tables.memStokZarar, DetailColumns(), Turkish());
  QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
  QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
  QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);

  AddDetail(tables.memStokZarar, 1, "A", 1234.5678);
  AddDetail(tables.memStokZarar, 2, "B", 10);
  ASSERT_EQ(inserted.count(), 2);
  // The rowsInserted arguments are parent, first and last, so the second append inserts row 1
  // alone.
  EXPECT_EQ(inserted[1][1].toInt(), 1);
  EXPECT_EQ(inserted[1][2].toInt(), 1);
  // The price column uses the currency format and rounds to "1,234.57 TL", while the raw role
  // keeps 1234.5678.
  EXPECT_EQ(model.data(model.index(0, 7)).toString(), QStringLiteral("1,234.57 TL"));
  EXPECT_EQ(model.data(model.index(0, 7), kRawValueRole).toDouble(), 1234.5678);
  // A field never written shows empty text and gives an invalid raw value.
  EXPECT_EQ(model.data(model.index(0, 3)).toString(), QString());  // UrunAdi never written
  EXPECT_FALSE(model.data(model.index(0, 3), kRawValueRole).isValid());
  // In the header, the money column is aligned left and the first column is centred.
  EXPECT_EQ(model.headerData(7, Qt::Horizontal, Qt::TextAlignmentRole).toInt(),
            int(Qt::AlignLeft | Qt::AlignVCenter));
  EXPECT_EQ(model.headerData(0, Qt::Horizontal, Qt::TextAlignmentRole).toInt(),
            int(Qt::AlignCenter));
  EXPECT_EQ(model.headerData(7, Qt::Horizontal, kDisplayFormatRole).toString(),
            QStringLiteral(",0.00 \"TL\";-,0.00 \"TL\""));
  // Column 0 holds row numbers 1 and 2, yet its footer is "2", so this footer counts rows. Column
  // 7 sums 1234.5678 + 10 = 1244.5678, shown as "1,244.57" without the TL suffix.
  EXPECT_EQ(model.FooterText(0), QStringLiteral("2"));
  EXPECT_EQ(model.FooterText(7), QStringLiteral("1,244.57"));

  // Editing an existing row through First, Edit and Post emits one dataChanged for row 0 and no
  // reset.
  tables.memStokZarar.First();
  tables.memStokZarar.Edit();
  tables.memStokZarar.SetText(detail_field::kUrunAdi, "ILAC");
  tables.memStokZarar.Post();
  ASSERT_EQ(changed.count(), 1);
  EXPECT_EQ(changed[0][0].value<QModelIndex>().row(), 0);
  EXPECT_EQ(model.data(model.index(0, 3)).toString(), QStringLiteral("ILAC"));
  EXPECT_EQ(resets.count(), 0);

  // Emptying the table is a single reset that clears the rows and the footers.
  tables.memStokZarar.EmptyTable();
  EXPECT_EQ(resets.count(), 1);
  EXPECT_EQ(model.rowCount(), 0);
  EXPECT_EQ(model.FooterText(0), QString());
}

TEST(LossTableModel, HoldsItsRowsWhileRefreshIsSuspended) {
  LossTables tables;
  tables.memStokZarar.Open();
  LossTableModel model(tables.memStokZarar, DetailColumns(), Turkish());
  AddDetail(tables.memStokZarar, 1, "A", 1);
  QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);

  // DisableControls nests: two calls need two EnableControls calls before the model refreshes, as
  // the checks after the first EnableControls show.
  tables.memStokZarar.DisableControls();
  tables.memStokZarar.DisableControls();
  AddDetail(tables.memStokZarar, 2, "B", 2);
  AddDetail(tables.memStokZarar, 3, "C", 3);
  // While refresh is suspended, the model keeps its old row count and footer.
  EXPECT_EQ(model.rowCount(), 1);
  EXPECT_EQ(model.FooterText(0), QStringLiteral("1"));
  tables.memStokZarar.EnableControls();
  EXPECT_EQ(model.rowCount(), 1);
  EXPECT_EQ(inserted.count(), 0);
  tables.memStokZarar.EnableControls();
  // The last EnableControls inserts both held rows in one signal, rows 1 to 2. The price footer is
  // 1 + 2 + 3 = "6.00".
  ASSERT_EQ(inserted.count(), 1);  // one insertion for both rows
  EXPECT_EQ(inserted[0][1].toInt(), 1);
  EXPECT_EQ(inserted[0][2].toInt(), 2);
  EXPECT_EQ(model.rowCount(), 3);
  EXPECT_EQ(model.FooterText(7), QStringLiteral("6.00"));

  // Emptied while suspended: the model keeps its count, and cells it can no longer read are
  // empty, until the resume resets it.
  tables.memStokZarar.DisableControls();
  tables.memStokZarar.EmptyTable();
  EXPECT_EQ(model.rowCount(), 3);
  // A row the table no longer has reads as an invalid value.
  EXPECT_FALSE(model.data(model.index(2, 0), kRawValueRole).isValid());
  tables.memStokZarar.EnableControls();
  EXPECT_EQ(model.rowCount(), 0);
}

// The model is destroyed before its table first: the later append reaches no model, and a new
// model reads the row already there. Then the table is destroyed before the model, and the model
// still reports 1 row.
TEST(LossTableModel, OutlivedByItsTable) {
  auto tables = std::make_unique<LossTables>();
  auto model = std::make_unique<LossTableModel>(tables->memRapor, FirmTotalColumns(), Turkish());
  model.reset();
  AddFirm(tables->memRapor, "A", 1, 1);  // nobody is told any more
  model = std::make_unique<LossTableModel>(tables->memRapor, FirmTotalColumns(), Turkish());
  EXPECT_EQ(model->rowCount(), 1);
  tables.reset();
  EXPECT_EQ(model->rowCount(), 1);  // the subscription outlives the table harmlessly
}

TEST(LossGrid, StretchesColumnsAndShowsFooters) {
  // StretchedWidths leaves widths alone when they already add up to the target. Doubling the
  // target from 333 to 666 doubles each width. In {66, 0} with 166, the zero-width column takes
  // the whole extra 100.
  EXPECT_EQ(StretchedWidths({190, 50, 93}, 333), (std::vector<int>{190, 50, 93}));
  EXPECT_EQ(StretchedWidths({190, 50, 93}, 666), (std::vector<int>{380, 100, 186}));
  EXPECT_EQ(StretchedWidths({66, 0}, 166), (std::vector<int>{66, 100}));

  LossTables tables;
  tables.memKKIArtan.Open();
  AddFirm(tables.memKKIArtan, "A", 2, 1234.5);
  LossTableModel model(tables.memKKIArtan, FirmTotalColumns(), Turkish());
  LossGrid grid;
  grid.setModel(&model);
  grid.resize(346, 300);
  grid.show();
  const int viewport = grid.view()->viewport()->width();
  int total = 0;
  for (int c = 0; c < 3; ++c) total += grid.view()->horizontalHeader()->sectionSize(c);
  // The section widths add up exactly to the viewport width, and column 0 keeps its 190/333 share,
  // within a pixel of rounding.
  EXPECT_EQ(total, viewport);
  EXPECT_NEAR(grid.view()->horizontalHeader()->sectionSize(0), viewport * 190.0 / 333, 1.0);
  EXPECT_EQ(grid.FooterText(1), QStringLiteral("2"));
  EXPECT_EQ(grid.FooterText(2), QStringLiteral("1,234.50"));
  // The firm name column has no footer.
  EXPECT_EQ(grid.FooterText(0), QString());
}

// The detail grid's "Liste Deposu" starts hidden; the user shows it from the header's menu, and
// it stays shown through the next run's reset and in the grid as the exports copy it.
TEST(LossGrid, TheHeaderMenuShowsAHiddenColumnAndKeepsTheChoice) {
  LossTables tables;
  tables.memStokZarar.Open();
  AddDetail(tables.memStokZarar, 1, "Abdi", 10.0);
  LossTableModel model(tables.memStokZarar, DetailColumns(), Turkish());
  LossGrid grid;
  grid.setModel(&model);
  grid.resize(900, 300);
  grid.show();
  // The test waits until the window is exposed, so the header's sizes and visibility come from a
  // real layout.
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
  QHeaderView* header = grid.view()->horizontalHeader();
  // "Liste Deposu" is the last detail column.
  const int listWarehouse = model.columnCount() - 1;
  ASSERT_TRUE(header->isSectionHidden(listWarehouse));
  // Builds a ViewSheet over the model and header, as the exports do, and lists its captions;
  // hidden columns are left out.
  const auto captions = [&] {
    const ViewSheet sheet(model, header, QStringLiteral("Liste"));
    QStringList all;
    for (int c = 0; c < sheet.ColumnCount(); ++c) all << sheet.Caption(c);
    return all;
  };
  EXPECT_FALSE(captions().contains(QStringLiteral("Liste Deposu")));

  // A right click on the header opens the menu of the columns.
  const QPoint at = header->viewport()->rect().center();
  // The right click is sent to the header's viewport; the grid then has a child menu named
  // "columnMenu".
  QContextMenuEvent click(QContextMenuEvent::Mouse, at, header->viewport()->mapToGlobal(at));
  QApplication::sendEvent(header->viewport(), &click);
  auto* menu = grid.findChild<QMenu*>(QStringLiteral("columnMenu"));
  ASSERT_NE(menu, nullptr);
  const QList<QAction*> actions = menu->actions();
  // The menu has one checkable action per column, checked when the column is shown.
  ASSERT_EQ(actions.size(), model.columnCount());
  EXPECT_EQ(actions.back()->text(), QStringLiteral("Liste Deposu"));
  EXPECT_FALSE(actions.back()->isChecked());
  EXPECT_TRUE(actions.front()->isChecked());
  // Triggering the action shows the column, and shows it with a width above zero.
  actions.back()->trigger();
  menu->close();
  EXPECT_FALSE(header->isSectionHidden(listWarehouse));
  EXPECT_GT(header->sectionSize(listWarehouse), 0);
  EXPECT_EQ(captions().back(), QStringLiteral("Liste Deposu"));

  // The next run resets the model: the column stays as the user left it, and so does one the
  // user hid.
  grid.SetColumnShown(1, false);
  // Closing and reopening the table resets the model; the header keeps the column shown and column
  // 1 hidden through the reset.
  QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
  tables.memStokZarar.Close();
  tables.memStokZarar.Open();
  AddDetail(tables.memStokZarar, 1, "Abdi", 10.0);
  ASSERT_GE(resets.count(), 1);
  EXPECT_FALSE(header->isSectionHidden(listWarehouse));
  EXPECT_TRUE(header->isSectionHidden(1));

  // The last column shown cannot be hidden from the menu.
  for (int c = 0; c < model.columnCount() - 1; ++c) grid.SetColumnShown(c, false);
  // With only the last column shown, its action is disabled, while the action for the hidden first
  // column stays enabled so that column can be shown again.
  QMenu* last = grid.PopUpColumnMenu(at);
  ASSERT_NE(last, nullptr);
  EXPECT_FALSE(last->actions().back()->isEnabled());
  EXPECT_TRUE(last->actions().front()->isEnabled());
  last->close();
}

// The tool tip a user gets when resting the mouse on a cell.
bool ShowToolTipOver(LossGrid& grid, const QModelIndex& index) {
  // Sends a ToolTip help event at the cell's centre to the viewport, as resting the mouse would,
  // and reports whether Qt shows a tool tip.
  QWidget* viewport = grid.view()->viewport();
  const QPoint at = grid.view()->visualRect(index).center();
  QHelpEvent event(QEvent::ToolTip, at, viewport->mapToGlobal(at));
  QApplication::sendEvent(viewport, &event);
  return QToolTip::isVisible();
}

TEST(LossGrid, ACutCellShowsItsWholeTextAsItsToolTip) {
  const QString longName = QStringLiteral("Abdi İbrahim İlaç Sanayi ve Ticaret Anonim Şirketi");
  LossTables tables;
  tables.memKKIArtan.Open();
  AddFirm(tables.memKKIArtan, "Deva", 2, 1.5);
  // The long name is stored in the table in its cp1254 form.
  const std::string cp1254 = ToCp1254(longName);
  AddFirm(tables.memKKIArtan, cp1254.c_str(), 3, 1234567.25);
  LossTableModel model(tables.memKKIArtan, FirmTotalColumns(), Turkish());
  LossGrid grid;
  grid.setModel(&model);
  grid.resize(346, 300);
  grid.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));

  // CutText is empty when the text fits its column, and otherwise gives the whole text.
  EXPECT_EQ(grid.CutText(model.index(0, 0)), QString());
  EXPECT_EQ(grid.CutText(model.index(1, 0)), longName);
  EXPECT_EQ(grid.CutText(model.index(1, 2)), QString());  // 1,234,567.25 fits

  // The mouse resting on the cells: none for the short name, the whole text for the cut one.
  QToolTip::hideText();
  EXPECT_FALSE(ShowToolTipOver(grid, model.index(0, 0)));
  EXPECT_FALSE(ShowToolTipOver(grid, model.index(0, 2)));
  ASSERT_TRUE(ShowToolTipOver(grid, model.index(1, 0)));
  EXPECT_EQ(QToolTip::text(), longName);
  QToolTip::hideText();

  // The tool tip follows the column's width: cut in a narrow amount column, gone when the
  // grid is wide enough for the long name.
  grid.resize(150, 300);
  // QTRY_VERIFY polls until the new width reaches the header's section sizes.
  QTRY_VERIFY(grid.view()->horizontalHeader()->sectionSize(2) < 60);
  EXPECT_EQ(grid.CutText(model.index(1, 2)), QStringLiteral("1,234,567.25"));
  grid.resize(900, 300);
  // At 900 pixels, column 0's 190/333 share is over 450 pixels, wide enough for the whole name.
  QTRY_VERIFY(grid.view()->horizontalHeader()->sectionSize(0) > 450);
  EXPECT_EQ(grid.CutText(model.index(1, 0)), QString());
  EXPECT_EQ(grid.CutText(model.index(1, 2)), QString());
}

}  // namespace
}  // namespace tolvar::test
