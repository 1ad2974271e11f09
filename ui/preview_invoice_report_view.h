// The invoice command's window side: the plain message box, the warehouse choice
// (ui/warehouse_choice_dialog.h) and the modal, maximised preview.
#ifndef TOLVAR_UI_PREVIEW_INVOICE_REPORT_VIEW_H_
#define TOLVAR_UI_PREVIEW_INVOICE_REPORT_VIEW_H_

#include "ui/invoice_command.h"

class QWidget;

namespace tolvar {

class PreviewInvoiceReportView : public InvoiceReportView {
 public:
  explicit PreviewInvoiceReportView(QWidget* parent) : parent_(parent) {}

  void ShowPlainMessage(const QString& text) override;
  std::optional<int> ChooseWarehouse(const QStringList& choices) override;
  void ShowPreview(const PreparedReport& report) override;

 private:
  QWidget* parent_;
};

}  // namespace tolvar

#endif  // TOLVAR_UI_PREVIEW_INVOICE_REPORT_VIEW_H_
