// WarehouseTableModel: a read-only Qt model over the warehouse invoice table (memDepoFatura)
// with one row per warehouse that the lists name, in the order of WarehouseInvoices() (Turkish
// order, the lines without a name last, shown as "(depo adı yok)"): its packs and its amounts
// summed over its firms. The footer (kFooterRole) holds the sums of the rows as shown.
//
// The rows are worked out afresh whenever the table tells of a change; during a calculation
// the table's refresh is suspended, so that happens once, as the run ends.
//
// Roles as LossTableModel gives them (ui/table_roles.h, ui/loss_table_model.h), so that a
// LossGrid shows the model with its footer and the columns' relative widths.
#ifndef TOLVAR_UI_WAREHOUSE_TABLE_MODEL_H_
#define TOLVAR_UI_WAREHOUSE_TABLE_MODEL_H_

#include <QAbstractTableModel>
#include <QString>
#include <vector>

#include "core/mem_table.h"
#include "core/warehouse_invoices.h"

namespace tolvar {

class WarehouseTableModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  enum Column { kName, kPacks, kAmount, kVatBase, kVat, kColumnCount };

  explicit WarehouseTableModel(MemTable& warehouseTable, QObject* parent = nullptr);

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation,
                      int role = Qt::DisplayRole) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;

  // The warehouses as the rows show them.
  const std::vector<WarehouseInvoice>& invoices() const { return invoices_; }

 private:
  struct Totals {
    long long packs = 0;
    double amount = 0.0;
    double vatBase = 0.0;
    double vat = 0.0;
  };

  void Refresh();
  static QVariant Value(const Totals& totals, int column);

  MemTable& table_;
  std::vector<WarehouseInvoice> invoices_;
  std::vector<QString> names_;
  std::vector<Totals> rows_;
  Totals sums_;
  TableSubscription subscription_;
};

}  // namespace tolvar

#endif  // TOLVAR_UI_WAREHOUSE_TABLE_MODEL_H_
