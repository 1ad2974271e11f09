// LossGrid: a read-only grid over a table model, with its columns stretched together to the
// grid's width in proportion to their relative widths (kRelativeWidthRole; a column whose
// kHiddenColumnRole is true starts hidden and takes no room), and a footer under the columns that
// shows each column's footer value (kFooterRole, written in kFooterFormatRole's format). A cell
// whose text its column cuts shows the whole text as its tool tip. A right click on the header
// opens a menu of the columns, each with a check mark, through which the user shows or hides a
// column (the last one shown stays); the choice holds until the grid is closed, through every
// reset of the model, and whatever copies the grid as it stands (ui/view_sheet.h) follows it.
#ifndef TOLVAR_UI_LOSS_GRID_H_
#define TOLVAR_UI_LOSS_GRID_H_

#include <QHash>
#include <QTableView>
#include <QWidget>

class QAbstractItemModel;
class QHeaderView;
class QMenu;

namespace tolvar {

class GridFooter;

class LossGrid : public QWidget {
  Q_OBJECT

 public:
  explicit LossGrid(QWidget* parent = nullptr);

  // The model is not owned.
  void setModel(QAbstractItemModel* model);
  QAbstractItemModel* model() const;
  // Puts a header of the caller's in place of the standard one (before setModel).
  void setHorizontalHeader(QHeaderView* header);
  QTableView* view() const { return view_; }
  // The whole text of a cell (of the view's model) that its column is too narrow to show, or
  // an empty string when the text fits: the cell's tool tip.
  QString CutText(const QModelIndex& index) const;
  // The footer text under a column, as shown.
  QString FooterText(int column) const;
  QWidget* footer() const;
  // Shows or hides a column as the user's choice from the column menu.
  void SetColumnShown(int column, bool shown);
  // The column menu over the header's point `at` (in the header's coordinates); it deletes
  // itself when closed. Returned for the tests.
  QMenu* PopUpColumnMenu(const QPoint& at);

 protected:
  void resizeEvent(QResizeEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void HideColumns();
  void StretchColumns();

  QTableView* view_;
  GridFooter* footer_;
  QHash<int, bool> chosen_;  // columns the user showed (true) or hid (false)
};

// The column widths: `total` shared in proportion to the relative widths (0 counts as the
// standard width), the rounding remainder going to the last column.
std::vector<int> StretchedWidths(const std::vector<int>& relativeWidths, int total);

}  // namespace tolvar

#endif  // TOLVAR_UI_LOSS_GRID_H_
