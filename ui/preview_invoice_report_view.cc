/*
 * Implements the invoice command's view by passing each request to a window-level helper, with the
 * stored parent widget as the owner of every box and dialog.
 */
#include "ui/preview_invoice_report_view.h"

#include "ui/error_report.h"
#include "ui/report_exports.h"
#include "ui/report_preview_dialog.h"
#include "ui/warehouse_choice_dialog.h"

namespace tolvar {

void PreviewInvoiceReportView::ShowPlainMessage(const QString& text) {
  tolvar::ShowPlainMessage(parent_, text);
}

std::optional<int> PreviewInvoiceReportView::ChooseWarehouse(const QStringList& choices) {
  return WarehouseChoiceDialog::Choose(choices, parent_);
}

void PreviewInvoiceReportView::ShowPreview(const PreparedReport& report) {
  // The preview gets every export the program offers, and exec blocks until the user closes it.
  ReportPreviewDialog dialog(report, ReportExports(), parent_);  // opens maximised
  dialog.exec();
}

}  // namespace tolvar
