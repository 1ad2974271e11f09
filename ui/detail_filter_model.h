// The detail grid's view of its model: sorted by a column (text in Turkish order whatever the
// user's locale, see core/turkish_collation.h; numbers as numbers) and filtered per column to one value, as chosen in the header's
// drop-down. The footers (kFooterRole) count and sum the rows that pass the filters, so that
// the grid and whatever writes the view out agree with what is shown.
#ifndef TOLVAR_UI_DETAIL_FILTER_MODEL_H_
#define TOLVAR_UI_DETAIL_FILTER_MODEL_H_

#include <QSortFilterProxyModel>
#include <QStringList>
#include <map>

namespace tolvar {

class DetailFilterModel : public QSortFilterProxyModel {
  Q_OBJECT

 public:
  explicit DetailFilterModel(QObject* parent = nullptr);

  // Shows only the rows whose cell in `column` shows `text`; an empty optional clears it.
  void SetColumnFilter(int column, const QString& text);
  void ClearColumnFilter(int column);
  void ClearFilters();
  bool HasColumnFilter(int column) const { return filters_.count(column) != 0; }
  QString ColumnFilter(int column) const;
  bool hasFilters() const { return !filters_.empty(); }

  // The distinct texts of a column among the rows that pass the other columns' filters, in
  // the column's sort order.
  QStringList DistinctValues(int column) const;

  QVariant headerData(int section, Qt::Orientation orientation,
                      int role = Qt::DisplayRole) const override;

 protected:
  bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;
  bool lessThan(const QModelIndex& left, const QModelIndex& right) const override;

 private:
  bool PassesFilters(int sourceRow, int exceptColumn) const;
  int CompareRaw(const QVariant& a, const QVariant& b) const;

  std::map<int, QString> filters_;
};

}  // namespace tolvar

#endif  // TOLVAR_UI_DETAIL_FILTER_MODEL_H_
