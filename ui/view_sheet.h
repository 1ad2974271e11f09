// A table view as it stands, as a sheet: the header's visible columns in their visual order
// under their captions, the model's rows in the model's order (a sort and filter proxy gives
// the view's sorting and filtering), and the footer the model reports. Values come from the
// table roles (ui/table_roles.h): raw values, number display formats and footers.
#ifndef TOLVAR_UI_VIEW_SHEET_H_
#define TOLVAR_UI_VIEW_SHEET_H_

#include <QPointer>
#include <vector>

#include "output/xls/sheet_source.h"

class QAbstractItemModel;
class QHeaderView;

namespace tolvar {

class ViewSheet : public SheetSource {
 public:
  // `header` may be null: then every column in model order.
  ViewSheet(const QAbstractItemModel& model, const QHeaderView* header, QString sheetName);

  QString SheetName() const override { return sheetName_; }
  int ColumnCount() const override { return static_cast<int>(columns_.size()); }
  QString Caption(int column) const override;
  QString NumberFormat(int column) const override;
  int RowCount() const override;
  SheetCell Cell(int row, int column) const override;
  bool HasFooter() const override;
  SheetCell FooterCell(int column) const override;

 private:
  int Logical(int column) const { return columns_.at(static_cast<std::size_t>(column)); }

  const QAbstractItemModel& model_;
  QString sheetName_;
  std::vector<int> columns_;  // logical columns in visual order
};

// A raw value (kRawValueRole, kFooterRole) as a cell: texts and numbers as they are, an
// invalid value or an empty text as an empty cell.
SheetCell CellOfValue(const QVariant& value);

}  // namespace tolvar

#endif  // TOLVAR_UI_VIEW_SHEET_H_
