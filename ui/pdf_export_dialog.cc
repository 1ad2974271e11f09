#include "ui/pdf_export_dialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace tolvar {

// Asks for the PDF export's settings: only the background choice can be changed, while the outline
// box stays unchecked and disabled, and options() returns the background choice with the outline
// always off.
PdfExportDialog::PdfExportDialog(QWidget* parent, const PdfExportOptions& options)
    : QDialog(parent) {
  setWindowTitle(QStringLiteral("PDF olarak dışa aktar"));
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel(
      QStringLiteral("Yazılar PDF içinde aranabilir ve seçilebilir; yazı tipleri dosyaya gömülür."),
      this));
  background_ = new QCheckBox(QStringLiteral("Arka plan"), this);
  background_->setChecked(options.background);
  layout->addWidget(background_);
  outline_ = new QCheckBox(QStringLiteral("Ana hatlar"), this);
  // The outline starts unchecked and disabled whatever the given options hold, and its tooltip
  // says why.
  outline_->setChecked(false);
  outline_->setEnabled(false);
  outline_->setToolTip(QStringLiteral("Bu raporda ana hatlara alınacak bölüm yok."));
  layout->addWidget(outline_);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("Tamam"));
  buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("İptal"));
  // The caller reads exec()'s result to tell Tamam from İptal, then calls options().
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(buttons);
}

PdfExportOptions PdfExportDialog::options() const {
  PdfExportOptions options;
  options.background = background_->isChecked();
  // The outline is always off, whatever was passed to the constructor.
  options.outline = false;
  return options;
}

}  // namespace tolvar
