// The detail grid's column header: a click on a column's caption sorts by that column (the
// view does that), a click on the small arrow at the caption's right end drops down the column's
// distinct values; choosing one shows only the rows with that value, "(Tümü)" shows all again.
// A column with a filter draws its arrow highlighted.
#ifndef TOLVAR_UI_FILTER_HEADER_VIEW_H_
#define TOLVAR_UI_FILTER_HEADER_VIEW_H_

#include <QFrame>
#include <QHeaderView>

class QListView;
class QStringListModel;

namespace tolvar {

class DetailFilterModel;

// The drop-down of one column's values.
class ColumnFilterPopup : public QFrame {
  Q_OBJECT

 public:
  static const QString& AllText();  // "(Tümü)"

  ColumnFilterPopup(const QStringList& values, const QString& current, QWidget* parent);
  QListView* list() const { return list_; }

 Q_SIGNALS:
  // An empty optional text (null QString) means "(Tümü)".
  void chosen(const QString& value);

 private:
  QListView* list_;
  QStringListModel* model_;
};

class FilterHeaderView : public QHeaderView {
  Q_OBJECT

 public:
  FilterHeaderView(DetailFilterModel& filter, QWidget* parent = nullptr);

  // The arrow's rectangle within a section, in viewport coordinates.
  QRect ArrowRect(int logicalIndex) const;
  // Opens the drop-down of a column (what a click on its arrow does).
  ColumnFilterPopup* OpenFilter(int logicalIndex);

 protected:
  void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  QRect ArrowRectIn(const QRect& section) const;

  DetailFilterModel& filter_;
  bool swallowRelease_ = false;
};

}  // namespace tolvar

#endif  // TOLVAR_UI_FILTER_HEADER_VIEW_H_
