// LossTableModel: a read-only Qt model over one loss table, without a copy of its data. Cells
// are read from the table when a view asks; Windows-1254 text becomes Unicode here.
//
// The model follows the table through its change notifications: a closed table shows no rows;
// appended rows become inserted rows, edited rows changed rows, and anything else (opened,
// closed, emptied, sorted, or a merge of these while the table's refresh was suspended) a reset.
// While the table's refresh is suspended the model keeps showing the rows it last reported.
//
// Roles (ui/table_roles.h): kRawValueRole on cells; kDisplayFormatRole and kFooterRole in the
// horizontal header, and kFooterFormatRole (below) with the footer's display format.
// Display formats: "" text, "0" whole number, ",0.00;-,0.00" money, the user's money format
// (MoneyFormat::DisplayFormat) for the default money display; footers "#" or ",0.00;-,0.00".
#ifndef TOLVAR_UI_LOSS_TABLE_MODEL_H_
#define TOLVAR_UI_LOSS_TABLE_MODEL_H_

#include <QAbstractTableModel>
#include <QString>
#include <vector>

#include "core/mem_table.h"
#include "ui/number_formats.h"
#include "ui/table_roles.h"

namespace tolvar {

// The footer's display format in the horizontal header: "#" or ",0.00;-,0.00", or empty.
inline constexpr int kFooterFormatRole = kFooterRole + 16;
// The column's relative width in the horizontal header (int; 0 for the standard width).
inline constexpr int kRelativeWidthRole = kFooterRole + 17;
// Whether the grid starts with the column hidden, in the horizontal header (bool).
inline constexpr int kHiddenColumnRole = kFooterRole + 18;

struct GridColumn {
  enum class Display { kText, kWhole, kMoney, kDefaultMoney };
  enum class Footer { kNone, kRowCount, kSum };

  int field = 0;
  QString header;
  int relativeWidth = 0;  // 0: the standard width
  Display display = Display::kText;
  Footer footer = Footer::kNone;
  bool headerCentred = true;
  bool hidden = false;  // kept out of sight and out of the exports of the grid as it stands
};

class LossTableModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  LossTableModel(MemTable& table, std::vector<GridColumn> columns,
                 MoneyFormat money = UserMoneyFormat(), QObject* parent = nullptr);

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation,
                      int role = Qt::DisplayRole) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;

  const std::vector<GridColumn>& columns() const { return columns_; }
  MemTable& table() const { return table_; }
  // A footer value as text in its footer format.
  QString FooterText(int column) const;
  // A value of a column as its cell shows it.
  QString DisplayText(int column, const QVariant& raw) const;

 Q_SIGNALS:
  void footersChanged();

 private:
  void OnTableChanged(const TableChange& change);
  void Reset();
  void AddToFooters(int first, int last);
  void RecomputeFooters();
  QVariant RawValue(int row, int column) const;

  MemTable& table_;
  std::vector<GridColumn> columns_;
  MoneyFormat money_;
  int rows_ = 0;  // the rows reported to the views
  std::vector<double> sums_;
  TableSubscription subscription_;
};

// The columns of the three per-firm grids and of the detail grid.
std::vector<GridColumn> FirmTotalColumns();
std::vector<GridColumn> DetailColumns();

}  // namespace tolvar

#endif  // TOLVAR_UI_LOSS_TABLE_MODEL_H_
