/*
 * A proxy over the grid's table model. filters_ maps a column to the exact display text its cells
 * must show. Every change to the filters invalidates the rows and announces a header change, so
 * the footers are asked again. Sorting and DistinctValues both order by kRawValueRole through
 * CompareRaw. With a filter set, headerData recomputes the count and sum footers over the passing
 * rows; otherwise it leaves them to the source.
 */
#include "ui/detail_filter_model.h"

#include <algorithm>
#include <set>

#include "core/turkish_collation.h"
#include "output/unicode_text.h"
#include "ui/loss_table_model.h"
#include "ui/table_roles.h"

namespace tolvar {

DetailFilterModel::DetailFilterModel(QObject* parent) : QSortFilterProxyModel(parent) {
  // Sorting uses raw values, not display text, so 10 sorts after 9 rather than before it.
  setSortRole(kRawValueRole);
  setDynamicSortFilter(true);
}

void DetailFilterModel::SetColumnFilter(int column, const QString& text) {
  filters_[column] = text;
  // The header change covers every column, because a filter on one column changes the footers of
  // all of them.
  invalidateRowsFilter();
  Q_EMIT headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
}

void DetailFilterModel::ClearColumnFilter(int column) {
  // Clearing a column without a filter emits nothing.
  if (!HasColumnFilter(column)) return;
  filters_.erase(column);
  invalidateRowsFilter();
  Q_EMIT headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
}

void DetailFilterModel::ClearFilters() {
  if (filters_.empty()) return;
  filters_.clear();
  invalidateRowsFilter();
  Q_EMIT headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
}

QString DetailFilterModel::ColumnFilter(int column) const {
  const auto it = filters_.find(column);
  return it == filters_.end() ? QString() : it->second;
}

bool DetailFilterModel::PassesFilters(int sourceRow, int exceptColumn) const {
  const QAbstractItemModel* source = sourceModel();
  for (const auto& [column, text] : filters_) {
    if (column == exceptColumn) continue;
    // A row must show exactly the chosen text in every filtered column.
    if (source->index(sourceRow, column).data(Qt::DisplayRole).toString() != text) return false;
  }
  return true;
}

bool DetailFilterModel::filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const {
  // Only top-level rows exist in the flat table; anything with a parent is rejected.
  if (sourceParent.isValid()) return false;
  return filters_.empty() || PassesFilters(sourceRow, -1);
}

int DetailFilterModel::CompareRaw(const QVariant& a, const QVariant& b) const {
  // Empty cells first, then numbers as numbers, text by collation.
  if (!a.isValid() || !b.isValid()) return (a.isValid() ? 1 : 0) - (b.isValid() ? 1 : 0);
  const int ta = a.typeId();
  const int tb = b.typeId();
  // If either side is text, both sides are compared as Turkish text, so a number against text is
  // compared by its text form.
  if (ta == QMetaType::QString || tb == QMetaType::QString) {
    return CompareTurkish(ToCp1254(a.toString()), ToCp1254(b.toString()));
  }
  const double da = a.toDouble();
  const double db = b.toDouble();
  return da < db ? -1 : (db < da ? 1 : 0);
}

bool DetailFilterModel::lessThan(const QModelIndex& left, const QModelIndex& right) const {
  const int c = CompareRaw(left.data(kRawValueRole), right.data(kRawValueRole));
  if (c != 0) return c < 0;
  // Ties fall back to the source row, so sorting by a column with repeated values keeps the
  // table's order among them.
  return left.row() < right.row();  // equal values keep the table's order
}

QStringList DetailFilterModel::DistinctValues(int column) const {
  const QAbstractItemModel* source = sourceModel();
  if (source == nullptr) return {};
  std::vector<std::pair<QVariant, QString>> values;
  std::set<QString> seen;
  for (int row = 0; row < source->rowCount(); ++row) {
    // The column's own filter is skipped, so the drop-down of a filtered column still offers its
    // other values.
    if (!PassesFilters(row, column)) continue;
    const QModelIndex index = source->index(row, column);
    QString text = index.data(Qt::DisplayRole).toString();
    // Only the first row showing a given text is kept, and its raw value is what that text sorts
    // by.
    if (!seen.insert(text).second) continue;
    values.emplace_back(index.data(kRawValueRole), std::move(text));
  }
  std::stable_sort(values.begin(), values.end(), [this](const auto& a, const auto& b) {
    return CompareRaw(a.first, b.first) < 0;
  });
  QStringList texts;
  texts.reserve(static_cast<qsizetype>(values.size()));
  for (auto& value : values) texts.push_back(std::move(value.second));
  return texts;
}

QVariant DetailFilterModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || role != kFooterRole || filters_.empty() ||
      sourceModel() == nullptr) {
    return QSortFilterProxyModel::headerData(section, orientation, role);
  }
  const QVariant whole = sourceModel()->headerData(section, orientation, role);
  // A column the source gives no footer keeps none.
  if (!whole.isValid()) return whole;
  const auto* table = qobject_cast<const LossTableModel*>(sourceModel());
  const bool isCount =
      table != nullptr &&
      table->columns()[static_cast<std::size_t>(section)].footer == GridColumn::Footer::kRowCount;
  if (isCount) return rowCount();
  // The sum over the rows shown, in the table's order.
  std::vector<int> rows;
  rows.reserve(static_cast<std::size_t>(rowCount()));
  for (int row = 0; row < rowCount(); ++row) rows.push_back(mapToSource(index(row, 0)).row());
  // Adding in source order rather than view order keeps a floating-point total the same whatever
  // the current sort.
  std::sort(rows.begin(), rows.end());
  if (whole.typeId() == QMetaType::Int) {
    long long sum = 0;
    for (int row : rows) sum += sourceModel()->index(row, section).data(kRawValueRole).toLongLong();
    // An int footer is summed in long long and returned as int, so it keeps the type of the
    // unfiltered footer.
    return static_cast<int>(sum);
  }
  double sum = 0;
  for (int row : rows) sum += sourceModel()->index(row, section).data(kRawValueRole).toDouble();
  return sum;
}

}  // namespace tolvar
