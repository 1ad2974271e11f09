/*
 * Serves one MemTable to Qt views without copying it: data and headerData read each cell or field
 * name from the table at the moment a view asks, and DisplayText turns a raw value into its
 * column's text. The horizontal header also carries each column's relative width, hidden flag,
 * footer value and footer format. The constructor counts the rows, sums the footers and then
 * subscribes, so OnTableChanged keeps rows_ and sums_ in step from then on. A clean append grows
 * both step by step, an edit of rows already shown re-sums them, and any other change resets the
 * model.
 */
#include "ui/loss_table_model.h"

#include "core/loss_tables.h"
#include "output/unicode_text.h"

namespace tolvar {

// sums_ can be sized from columns_ after the move because columns_ is declared before it. Every
// column gets a slot, though only kSum columns are ever added to.
LossTableModel::LossTableModel(MemTable& table, std::vector<GridColumn> columns, MoneyFormat money,
                               QObject* parent)
    : QAbstractTableModel(parent),
      table_(table),
      columns_(std::move(columns)),
      money_(std::move(money)),
      sums_(columns_.size(), 0.0) {
  // rows_ must be set before RecomputeFooters, which sums rows 0 to rows_ - 1.
  rows_ = table_.Active() ? table_.RecordCount() : 0;
  RecomputeFooters();
  // Subscribing last means a notification cannot reach OnTableChanged before rows_ and sums_ hold
  // their first values.
  subscription_ = table_.Subscribe([this](const TableChange& change) { OnTableChanged(change); });
}

int LossTableModel::rowCount(const QModelIndex& parent) const {
  // The table is flat, so any valid parent has no children.
  return parent.isValid() ? 0 : rows_;
}

int LossTableModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(columns_.size());
}

Qt::ItemFlags LossTableModel::flags(const QModelIndex& index) const {
  if (!index.isValid()) return Qt::NoItemFlags;
  // No ItemIsEditable flag, so views never open an editor.
  return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}

QVariant LossTableModel::RawValue(int row, int column) const {
  // The table may have lost rows while its refresh was suspended; such rows read as empty
  // until the model is told.
  if (!table_.Active() || row >= table_.RecordCount()) return QVariant();
  const int field = columns_[static_cast<std::size_t>(column)].field;
  if (table_.IsNull(row, field)) return QVariant();
  // Integers are narrowed to int, and currency comes back as a double just like float. A type not
  // listed falls through to an invalid QVariant, which DisplayText shows as blank.
  switch (table_.Fields()[static_cast<std::size_t>(field)].type) {
    case FieldType::kText: return FromCp1254(table_.Text(row, field));
    case FieldType::kInteger: return static_cast<int>(table_.Integer(row, field));
    case FieldType::kFloat:
    case FieldType::kCurrency: return table_.Float(row, field);
  }
  return QVariant();
}

QString LossTableModel::DisplayText(int column, const QVariant& raw) const {
  // Null fields and rows the table has lost reach here as invalid variants and show as empty
  // cells.
  if (!raw.isValid()) return QString();
  switch (columns_[static_cast<std::size_t>(column)].display) {
    case GridColumn::Display::kText:
      return raw.toString();
    case GridColumn::Display::kWhole:
      return QString::number(raw.toLongLong());
    case GridColumn::Display::kMoney:
      return FormatMoney(raw.toDouble());
    case GridColumn::Display::kDefaultMoney:
      return money_.Format(raw.toDouble());
  }
  return QString();
}

QVariant LossTableModel::data(const QModelIndex& index, int role) const {
  // A view can still hold an index from before a change, so rows at or past rows_ answer nothing.
  if (!index.isValid() || index.row() >= rows_) return QVariant();
  const auto& column = columns_[static_cast<std::size_t>(index.column())];
  switch (role) {
    case Qt::DisplayRole: return DisplayText(index.column(), RawValue(index.row(), index.column()));
    case kRawValueRole: return RawValue(index.row(), index.column());
    // Text columns align left and every numeric display aligns right.
    case Qt::TextAlignmentRole:
      return column.display == GridColumn::Display::kText
                 ? QVariant(Qt::AlignLeft | Qt::AlignVCenter)
                 : QVariant(Qt::AlignRight | Qt::AlignVCenter);
    default: return QVariant();
  }
}

QVariant LossTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
  // Vertical sections and out-of-range columns go to the base class, so only real columns answer
  // the custom roles.
  if (orientation != Qt::Horizontal || section < 0 ||
      section >= static_cast<int>(columns_.size())) {
    return QAbstractTableModel::headerData(section, orientation, role);
  }
  const auto& column = columns_[static_cast<std::size_t>(section)];
  switch (role) {
    case Qt::DisplayRole:
      if (!column.header.isEmpty()) return column.header;
      // An empty header falls back to the field's name in the table.
      return FromCp1254(table_.Fields()[static_cast<std::size_t>(column.field)].name);
    case Qt::TextAlignmentRole:
      return column.headerCentred ? QVariant(Qt::AlignCenter)
                                  : QVariant(Qt::AlignLeft | Qt::AlignVCenter);
    case kDisplayFormatRole:
      switch (column.display) {
        case GridColumn::Display::kText:
          return QString();
        case GridColumn::Display::kWhole:
          return QString::fromLatin1(kWholeDisplayFormat);
        case GridColumn::Display::kMoney:
          return QString::fromLatin1(kMoneyDisplayFormat);
        case GridColumn::Display::kDefaultMoney:
          return money_.DisplayFormat();
      }
      return QString();
    case kFooterRole:
      switch (column.footer) {
        case GridColumn::Footer::kNone:
          return QVariant();
        case GridColumn::Footer::kRowCount:
          // This counts rows_, the rows reported to the views, not the table's current count.
          return rows_;
        case GridColumn::Footer::kSum: {
          const double sum = sums_[static_cast<std::size_t>(section)];
          const FieldType type = table_.Fields()[static_cast<std::size_t>(column.field)].type;
          // An integer field's sum returns as int, and that int type is what kFooterFormatRole and
          // FooterText test. For example, Adet values 3 and 4 give int 7 in the count format,
          // while Tutar values 1.5 and 2 give double 3.5 in the money format.
          if (type == FieldType::kInteger) return static_cast<int>(sum);
          return sum;
        }
      }
      return QVariant();
    case kFooterFormatRole:
      if (column.footer == GridColumn::Footer::kNone) return QString();
      // Asks for the footer value again and picks the format by its type: an int (a row count or
      // an integer sum) gets the count format, and anything else gets money.
      return headerData(section, orientation, kFooterRole).typeId() == QMetaType::Int
                 ? QString::fromLatin1(kCountDisplayFormat)
                 : QString::fromLatin1(kMoneyDisplayFormat);
    case kRelativeWidthRole:
      return column.relativeWidth;
    case kHiddenColumnRole:
      return column.hidden;
    default: return QVariant();
  }
}

QString LossTableModel::FooterText(int column) const {
  // The same int-or-not test as kFooterFormatRole, so the text always agrees with the advertised
  // format.
  const QVariant value = headerData(column, Qt::Horizontal, kFooterRole);
  if (!value.isValid()) return QString();
  if (value.typeId() == QMetaType::Int) return FormatCount(value.toInt());
  return FormatMoney(value.toDouble());
}

void LossTableModel::OnTableChanged(const TableChange& change) {
  const int count = table_.Active() ? table_.RecordCount() : 0;
  switch (change.kind) {
    case TableChange::Kind::kRowsAppended:
      // An append is taken step by step only when it starts exactly at rows_ and reaches the
      // table's current count. For example, with rows_ = 10, first = 10, count 3 and the table at
      // 13, rows 10..12 are inserted. If the table is at 15 after merged changes, the code falls
      // through to Reset.
      if (change.first == rows_ && change.first + change.count == count && change.count > 0) {
        beginInsertRows(QModelIndex(), rows_, count - 1);
        rows_ = count;
        endInsertRows();
        // This runs after rows_ is updated, and it adds only the new rows to the running sums.
        AddToFooters(change.first, count - 1);
        Q_EMIT footersChanged();
        return;
      }
      break;
    case TableChange::Kind::kRowsChanged:
      // An edit is taken in place only when the row count is unchanged and the range lies inside
      // the rows shown. The footers are summed again from scratch because the old values are gone
      // and cannot be subtracted.
      if (count == rows_ && change.count > 0 && change.first + change.count <= rows_) {
        Q_EMIT dataChanged(index(change.first, 0),
                         index(change.first + change.count - 1, columnCount() - 1));
        RecomputeFooters();
        Q_EMIT footersChanged();
        return;
      }
      break;
    default:
      break;
  }
  // Reached by every other kind of change and by appends or edits that failed their checks.
  Reset();
}

void LossTableModel::Reset() {
  beginResetModel();
  // rows_ changes between beginResetModel and endResetModel, as Qt requires. The footers follow
  // only once the views have been reset.
  rows_ = table_.Active() ? table_.RecordCount() : 0;
  endResetModel();
  RecomputeFooters();
  Q_EMIT footersChanged();
}

// Adds rows first..last, both inclusive, to each kSum column's running sum. Integer fields are
// read through Integer and all others through Float. The slots of non-sum columns stay 0, and
// first > last adds nothing.
void LossTableModel::AddToFooters(int first, int last) {
  for (std::size_t c = 0; c < columns_.size(); ++c) {
    if (columns_[c].footer != GridColumn::Footer::kSum) continue;
    const int field = columns_[c].field;
    const bool whole = table_.Fields()[static_cast<std::size_t>(field)].type == FieldType::kInteger;
    double sum = sums_[c];
    for (int row = first; row <= last; ++row) {
      sum += whole ? static_cast<double>(table_.Integer(row, field)) : table_.Float(row, field);
    }
    sums_[c] = sum;
  }
}

void LossTableModel::RecomputeFooters() {
  std::fill(sums_.begin(), sums_.end(), 0.0);
  // With no rows every sum stays 0.
  if (rows_ > 0) AddToFooters(0, rows_ - 1);
}

std::vector<GridColumn> FirmTotalColumns() {
  using D = GridColumn::Display;
  using F = GridColumn::Footer;
  // The trailing true is headerCentred. The relative widths 190:50:93 share the grid's width, so a
  // grid 666 wide gives 380, 100 and 186.
  return {
      {firm_field::kFirmaAdi, QStringLiteral("FirmaAdi"), 190, D::kText, F::kNone, true},
      {firm_field::kAdet, QStringLiteral("Adet"), 50, D::kWhole, F::kSum, true},
      {firm_field::kTutar, QStringLiteral("Tutar"), 93, D::kMoney, F::kSum, true},
  };
}

std::vector<GridColumn> DetailColumns() {
  using D = GridColumn::Display;
  using F = GridColumn::Footer;
  // Ürün Adı and Fiyat have no width of the layout's own. Drug names run to some 40 letters
  // ("... 250 MG/5 ML 150 ML SÜSPANSİYON"), so Ürün Adı is the widest column; Fiyat needs room
  // for "12,345.67 TL". In the window (about 1,030 pixels) that keeps a 14-digit barcode whole
  // in the 8-point window font, and gives Ürün Adı some 235 pixels.
  constexpr int kUrunAdiWidth = 250;
  constexpr int kFiyatWidth = 80;
  // Fiyat alone has headerCentred false, so its header is left-aligned. Sıra No's footer counts
  // rows, and only Fiyat is summed.
  return {
      {detail_field::kSiraNo, QStringLiteral("Sıra No"), 66, D::kWhole, F::kRowCount, true},
      {detail_field::kZararTipi, QStringLiteral("ZararTipi"), 100, D::kText, F::kNone, true},
      {detail_field::kFirmaAdi, QStringLiteral("Firma Adı"), 200, D::kText, F::kNone, true},
      {detail_field::kUrunAdi, QStringLiteral("Ürün Adı"), kUrunAdiWidth, D::kText, F::kNone, true},
      {detail_field::kBarkod, QStringLiteral("Barkod"), 100, D::kText, F::kNone, true},
      {detail_field::kSeriNo, QStringLiteral("Seri No"), 100, D::kText, F::kNone, true},
      {detail_field::kDepoAdi, QStringLiteral("Depo Adı"), 200, D::kText, F::kNone, true},
      {detail_field::kFiyat, QStringLiteral("Fiyat"), kFiyatWidth, D::kDefaultMoney, F::kSum,
       false},
      // The warehouse that the list line names, which may differ from the one typed in the
      // window; the warehouse invoices go by it. Hidden, so that the grid and its exports stay
      // as pharmacists know them.
      {detail_field::kListeDepoAdi, QStringLiteral("Liste Deposu"), 200, D::kText, F::kNone, true,
       true},
  };
}

}  // namespace tolvar
