// Item data roles shared by the table models of the window and the writers that export a view
// as it stands.
//   - data(index, kRawValueRole): the cell's value as stored: QString for text, int for whole
//     numbers, double for amounts; an invalid QVariant for an empty cell.
//   - headerData(column, Qt::Horizontal, kDisplayFormatRole): the column's number display format
//     (for example ",0.00;-,0.00"), or an empty string for a text column.
//   - headerData(column, Qt::Horizontal, kFooterRole): the column's footer value (int or double),
//     or an invalid QVariant when the column has no footer.
#ifndef TOLVAR_UI_TABLE_ROLES_H_
#define TOLVAR_UI_TABLE_ROLES_H_

#include <Qt>

namespace tolvar {

enum TableRole {
  kRawValueRole = Qt::UserRole + 1,
  kDisplayFormatRole,
  kFooterRole,
};

}  // namespace tolvar

#endif  // TOLVAR_UI_TABLE_ROLES_H_
