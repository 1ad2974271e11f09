/*
 * Exposes a table model as a sheet for export writers, with columns in the view's on-screen order.
 * Accessors map a sheet column to a model column and read the roles of ui/table_roles.h;
 * CellOfValue turns raw and footer values into number, text or empty cells.
 */
#include "ui/view_sheet.h"

#include <QAbstractItemModel>
#include <QHeaderView>
#include <QVariant>

#include "output/unicode_text.h"
#include "ui/table_roles.h"

namespace tolvar {

SheetCell CellOfValue(const QVariant& value) {
  // Invalid and null variants alike give an empty cell.
  if (!value.isValid() || value.isNull()) return SheetCell::Empty();
  switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Double:
    case QMetaType::Float:
      return SheetCell::Number(value.toDouble());
    default: {
      const QString text = value.toString();
      // Text that converts to empty gives an empty cell rather than an empty text cell.
      return text.isEmpty() ? SheetCell::Empty() : SheetCell::Text(PrintableText(text));
    }
  }
}

ViewSheet::ViewSheet(const QAbstractItemModel& model, const QHeaderView* header,
                     QString sheetName)
    : model_(model), sheetName_(std::move(sheetName)) {
  const int count = model.columnCount();
  if (header == nullptr) {
    for (int c = 0; c < count; ++c) columns_.push_back(c);
    return;
  }
  for (int visual = 0; visual < header->count(); ++visual) {
    const int logical = header->logicalIndex(visual);
    // Hidden and out-of-range sections are dropped; for example, visual order 2,0,1 with column 0
    // hidden gives sheet columns 2,1.
    if (logical < 0 || logical >= count || header->isSectionHidden(logical)) continue;
    columns_.push_back(logical);
  }
}

QString ViewSheet::Caption(int column) const {
  return model_.headerData(Logical(column), Qt::Horizontal, Qt::DisplayRole).toString();
}

QString ViewSheet::NumberFormat(int column) const {
  return model_.headerData(Logical(column), Qt::Horizontal, kDisplayFormatRole).toString();
}

int ViewSheet::RowCount() const { return model_.rowCount(); }

SheetCell ViewSheet::Cell(int row, int column) const {
  return CellOfValue(model_.data(model_.index(row, Logical(column)), kRawValueRole));
}

// True as soon as any shown column has a valid footer value.
bool ViewSheet::HasFooter() const {
  for (int c = 0; c < ColumnCount(); ++c) {
    if (model_.headerData(Logical(c), Qt::Horizontal, kFooterRole).isValid()) return true;
  }
  return false;
}

SheetCell ViewSheet::FooterCell(int column) const {
  return CellOfValue(model_.headerData(Logical(column), Qt::Horizontal, kFooterRole));
}

}  // namespace tolvar
