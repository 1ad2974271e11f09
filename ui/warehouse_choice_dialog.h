// The invoice command's question when the lists name several warehouses: which invoice to
// prepare, the summary of every warehouse or one warehouse's. A list of the choices (the first
// one selected) with Tamam and İptal; a double click or Enter on a choice takes it.
//
// Object names: "warehouseChoiceDialog", "warehouseChoiceList", "warehouseChoiceButtons".
#ifndef TOLVAR_UI_WAREHOUSE_CHOICE_DIALOG_H_
#define TOLVAR_UI_WAREHOUSE_CHOICE_DIALOG_H_

#include <QDialog>
#include <QStringList>
#include <optional>

class QDialogButtonBox;
class QLabel;
class QListWidget;

namespace tolvar {

class WarehouseChoiceDialog : public QDialog {
  Q_OBJECT

 public:
  WarehouseChoiceDialog(const QStringList& choices, QWidget* parent = nullptr);

  // The index of the chosen entry once accepted.
  int chosen() const;

  // Shows the dialog modally; the chosen index, or nothing when cancelled.
  static std::optional<int> Choose(const QStringList& choices, QWidget* parent);

 private:
  QLabel* question_;
  QListWidget* list_;
  QDialogButtonBox* buttons_;
};

}  // namespace tolvar

#endif  // TOLVAR_UI_WAREHOUSE_CHOICE_DIALOG_H_
