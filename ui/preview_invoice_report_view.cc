#include "ui/preview_invoice_report_view.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QMessageBox>

#include "ui/report_exports.h"
#include "ui/report_preview_dialog.h"

namespace tolvar {

QString ApplicationTitleText() {
  const QString name = QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
  if (name.isEmpty()) return name;
  return name.left(1) + name.mid(1).toLower();
}

void PreviewInvoiceReportView::ShowPlainMessage(const QString& text) {
  QMessageBox box(QMessageBox::NoIcon, ApplicationTitleText(), text, QMessageBox::Ok, parent_);
  box.exec();
}

void PreviewInvoiceReportView::ShowPreview(const PreparedReport& report) {
  ReportPreviewDialog dialog(report, ReportExports(), parent_);  // opens maximised
  dialog.exec();
}

}  // namespace tolvar
