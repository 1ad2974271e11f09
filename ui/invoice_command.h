// The invoice command ("Fatura Oluştur"): sorts the invoice table, loads the report template
// from the working folder, prepares the report and shows it in the preview.
#ifndef TOLVAR_UI_INVOICE_COMMAND_H_
#define TOLVAR_UI_INVOICE_COMMAND_H_

#include <QString>

#include <filesystem>

#include "core/mem_table.h"
#include "core/pack_price.h"
#include "output/report/prepared_report.h"

namespace tolvar {

// What the command needs of the window.
class InvoiceReportView {
 public:
  virtual ~InvoiceReportView() = default;
  // The plain message box: the application title as caption, no icon, no beep, one OK button.
  virtual void ShowPlainMessage(const QString& text) = 0;
  // Shows the prepared report in the modal preview; returns when the user closes it.
  virtual void ShowPreview(const PreparedReport& report) = 0;
};

class InvoiceCommand {
 public:
  InvoiceCommand(MemTable& invoiceTable, std::filesystem::path templatePath,
                 InvoiceReportView& view);

  // ShowInvoiceReport:
  //  1. sorts the invoice table by firm name in Turkish order (the current row stays the same
  //     row);
  //  2. when no file is at the template path, shows "HATA!!!<path> Rapor Dosyası bulunamadı!"
  //     in the plain message box and ends;
  //  3. reads the template afresh and prepares the report, the title from the current row;
  //     afterwards the last row is current, as after a report run over the table;
  //  4. shows the preview and returns when it closes.
  // Throws ReportTemplateError when the file is not a readable template (the window's general
  // error report shows it); no preview then.
  void ShowInvoiceReport();

  // The text of step 2.
  static QString MissingTemplateMessage(const std::filesystem::path& templatePath);

  // The VAT rate of the calculation that filled the table, for the report's VAT label (the
  // carried data's rate until set).
  void setVatRate(int vatRate) { vatRate_ = vatRate; }

 private:
  MemTable& invoiceTable_;
  std::filesystem::path templatePath_;
  InvoiceReportView& view_;
  int vatRate_ = kDefaultVatRate;
};

}  // namespace tolvar

#endif  // TOLVAR_UI_INVOICE_COMMAND_H_
