/*
 * Shows a modal list of the given choices with the first one preselected, and reports the selected
 * row once the dialog is accepted. Choose builds the dialog, runs it and reads the row in one
 * call, returning nothing when the user cancels.
 */
#include "ui/warehouse_choice_dialog.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

#include "ui/program_fonts.h"

namespace tolvar {

WarehouseChoiceDialog::WarehouseChoiceDialog(const QStringList& choices, QWidget* parent)
    : QDialog(parent) {
  setObjectName(QStringLiteral("warehouseChoiceDialog"));
  setWindowTitle(QStringLiteral("Fatura Oluştur"));
  // A window of its own does not take the main window's font: it is given the same.
  setFont(WindowFont());
  question_ = new QLabel(QStringLiteral("Hazırlanacak faturayı seçiniz:"), this);
  question_->setObjectName(QStringLiteral("warehouseChoiceQuestion"));
  list_ = new QListWidget(this);
  list_->setObjectName(QStringLiteral("warehouseChoiceList"));
  list_->addItems(choices);
  // With an empty choices list no row becomes current, so currentRow stays -1, and Choose turns
  // that into no choice.
  list_->setCurrentRow(0);
  buttons_ = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  buttons_->setObjectName(QStringLiteral("warehouseChoiceButtons"));
  buttons_->button(QDialogButtonBox::Ok)->setText(QStringLiteral("Tamam"));
  buttons_->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("İptal"));

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(question_);
  layout->addWidget(list_, 1);
  layout->addWidget(buttons_);

  connect(buttons_, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons_, &QDialogButtonBox::rejected, this, &QDialog::reject);
  // Activating an item accepts the dialog straight away, so chosen() reads whatever row is current
  // at that moment.
  connect(list_, &QListWidget::itemActivated, this, &QDialog::accept);
  // Wide enough for a long warehouse name, and every choice in sight without scrolling when
  // there are not many.
  const int rows = std::min<int>(static_cast<int>(choices.size()), 12);
  // For example, 3 choices with a row hint of 20 px and a 1 px frame give 3*20 + 2 + 4 = 66 px.
  // With 30 choices the height is capped at 12 rows and the rest scroll.
  list_->setMinimumHeight(rows * list_->sizeHintForRow(0) + 2 * list_->frameWidth() + 4);
  // The list is 40 px wider than the widest entry's hint, and never narrower than 320 px.
  list_->setMinimumWidth(std::max(list_->sizeHintForColumn(0) + 40, 320));
}

int WarehouseChoiceDialog::chosen() const { return list_->currentRow(); }

std::optional<int> WarehouseChoiceDialog::Choose(const QStringList& choices, QWidget* parent) {
  WarehouseChoiceDialog dialog(choices, parent);
  // The chosen() < 0 test covers an accepted dialog that has no current row, as with an empty
  // list.
  if (dialog.exec() != QDialog::Accepted || dialog.chosen() < 0) return std::nullopt;
  return dialog.chosen();
}

}  // namespace tolvar
