// The PDF export's settings, asked before the file name.
#ifndef TOLVAR_UI_PDF_EXPORT_DIALOG_H_
#define TOLVAR_UI_PDF_EXPORT_DIALOG_H_

#include <QDialog>

#include "output/export/pdf_report_exporter.h"

class QCheckBox;

namespace tolvar {

class PdfExportDialog : public QDialog {
  Q_OBJECT

 public:
  explicit PdfExportDialog(QWidget* parent = nullptr,
                           const PdfExportOptions& options = PdfExportOptions());
  PdfExportOptions options() const;

 private:
  QCheckBox* background_;
  QCheckBox* outline_;
};

}  // namespace tolvar

#endif  // TOLVAR_UI_PDF_EXPORT_DIALOG_H_
