/*
 * Presents the warehouse invoice table as a read-only grid of per-warehouse totals. Refresh groups
 * the table's rows through WarehouseInvoices and sums each group's packs, amount, VAT base and VAT
 * into one Totals per grid row, and also into sums_ for the footer. data and headerData read only
 * these cached vectors. The table subscription reruns Refresh inside a model reset on every
 * change.
 */
#include "ui/warehouse_table_model.h"

#include "core/loss_tables.h"
#include "output/unicode_text.h"
#include "ui/loss_table_model.h"
#include "ui/number_formats.h"
#include "ui/table_roles.h"

namespace tolvar {
namespace {

// The entries of kColumns are indexed by the Column enum, so their order must match it; the
// static_assert checks only the count.
struct ColumnLook {
  const char16_t* header;
  int relativeWidth;
};

// The widths of the firm grids' columns: the name as wide as a firm's, the amounts as Tutar.
constexpr ColumnLook kColumns[] = {
    {u"Depo Adı", 190}, {u"Adet", 50}, {u"Tutar", 93}, {u"KDV Matrahı", 93}, {u"KDV", 93},
};
static_assert(std::size(kColumns) == WarehouseTableModel::kColumnCount);

}  // namespace

WarehouseTableModel::WarehouseTableModel(MemTable& warehouseTable, QObject* parent)
    : QAbstractTableModel(parent), table_(warehouseTable) {
  // The rows are filled once before subscribing, so the model has content from the start.
  Refresh();
  subscription_ = table_.Subscribe([this](const TableChange&) {
    beginResetModel();
    Refresh();
    endResetModel();
    // The footer sums are served through headerData, so the header is told that they changed as
    // well.
    Q_EMIT headerDataChanged(Qt::Horizontal, 0, kColumnCount - 1);
  });
}

void WarehouseTableModel::Refresh() {
  // invoices_, names_ and rows_ run in parallel: index i of each belongs to the same warehouse.
  invoices_ = WarehouseInvoices(table_);
  names_.clear();
  rows_.clear();
  // sums_ is cleared first so that repeated refreshes do not pile up totals.
  sums_ = Totals();
  for (const WarehouseInvoice& invoice : invoices_) {
    Totals totals;
    for (const int row : invoice.rows) {
      // For example, a warehouse with two firm rows of 3 and 5 packs and amounts of 10.5 and 20.25
      // shows 8 packs and 30.75. Each warehouse's totals are then added into sums_.
      totals.packs += table_.Integer(row, warehouse_field::kAdet);
      totals.amount += table_.Float(row, warehouse_field::kTutar);
      totals.vatBase += table_.Float(row, warehouse_field::kKDVMatrahi);
      totals.vat += table_.Float(row, warehouse_field::kKDV);
    }
    names_.push_back(FromCp1254(WarehouseDisplayName(invoice.name)));
    rows_.push_back(totals);
    sums_.packs += totals.packs;
    sums_.amount += totals.amount;
    sums_.vatBase += totals.vatBase;
    sums_.vat += totals.vat;
  }
}

QVariant WarehouseTableModel::Value(const Totals& totals, int column) {
  switch (column) {
    case kPacks:
      return static_cast<int>(totals.packs);
    case kAmount:
      return totals.amount;
    case kVatBase:
      return totals.vatBase;
    case kVat:
      return totals.vat;
    // The name column has no number, so its footer value is an invalid QVariant, which a sheet
    // writes as an empty cell.
    default:
      return QVariant();
  }
}

int WarehouseTableModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int WarehouseTableModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : kColumnCount;
}

Qt::ItemFlags WarehouseTableModel::flags(const QModelIndex& index) const {
  if (!index.isValid()) return Qt::NoItemFlags;
  return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}

QVariant WarehouseTableModel::data(const QModelIndex& index, int role) const {
  // A row past the cached totals gets an invalid value instead of indexing outside the vectors.
  if (!index.isValid() || index.row() >= rowCount()) return QVariant();
  const auto row = static_cast<std::size_t>(index.row());
  const QVariant raw =
      index.column() == kName ? QVariant(names_[row]) : Value(rows_[row], index.column());
  switch (role) {
    case Qt::DisplayRole:
      if (index.column() == kName) return raw;
      // Packs are shown as plain integer text; the three money columns go through FormatMoney.
      if (index.column() == kPacks) return QString::number(raw.toLongLong());
      return FormatMoney(raw.toDouble());
    // The raw role gives unformatted numbers and names for export, alongside the display formats
    // from the header.
    case kRawValueRole:
      return raw;
    case Qt::TextAlignmentRole:
      return index.column() == kName ? QVariant(Qt::AlignLeft | Qt::AlignVCenter)
                                     : QVariant(Qt::AlignRight | Qt::AlignVCenter);
    default:
      return QVariant();
  }
}

QVariant WarehouseTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
  // Vertical headers and out-of-range sections fall back to the base class's defaults.
  if (orientation != Qt::Horizontal || section < 0 || section >= kColumnCount) {
    return QAbstractTableModel::headerData(section, orientation, role);
  }
  switch (role) {
    case Qt::DisplayRole:
      return QString::fromUtf16(kColumns[section].header);
    case Qt::TextAlignmentRole:
      return QVariant(Qt::AlignCenter);
    case kDisplayFormatRole:
      if (section == kName) return QString();
      return QString::fromLatin1(section == kPacks ? kWholeDisplayFormat : kMoneyDisplayFormat);
    case kFooterRole:
      return Value(sums_, section);
    case kFooterFormatRole:
      if (section == kName) return QString();
      // The packs footer uses the count format, while its cells use the whole-number format.
      return QString::fromLatin1(section == kPacks ? kCountDisplayFormat : kMoneyDisplayFormat);
    case kRelativeWidthRole:
      return kColumns[section].relativeWidth;
    default:
      return QVariant();
  }
}

}  // namespace tolvar
