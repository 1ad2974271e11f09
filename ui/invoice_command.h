// The invoice command ("Fatura Oluştur"): prepares an invoice report from the template in the
// working folder and shows it in the preview. When the lists name several warehouses the user
// first chooses between the summary invoice of every warehouse and one warehouse's invoice.
#ifndef TOLVAR_UI_INVOICE_COMMAND_H_
#define TOLVAR_UI_INVOICE_COMMAND_H_

#include <QString>
#include <QStringList>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "core/loss_tables.h"
#include "core/pack_price.h"
#include "core/warehouse_invoices.h"
#include "output/report/prepared_report.h"

namespace tolvar {

// What the command needs of the window.
class InvoiceReportView {
 public:
  virtual ~InvoiceReportView() = default;
  // The plain message box: the application title as caption, no icon, no beep, one OK button.
  virtual void ShowPlainMessage(const QString& text) = 0;
  // Asks which of `choices` to prepare; the index of the chosen one, or nothing when the user
  // cancels.
  virtual std::optional<int> ChooseWarehouse(const QStringList& choices) = 0;
  // Shows the prepared report in the modal preview; returns when the user closes it.
  virtual void ShowPreview(const PreparedReport& report) = 0;
};

class InvoiceCommand {
 public:
  // `typedWarehouse` (Windows-1254) is what the window's Depo Adı box holds.
  InvoiceCommand(LossTables& tables, std::string typedWarehouse, std::filesystem::path templatePath,
                 InvoiceReportView& view);

  // ShowInvoiceReport:
  //  1. when no file is at the template path, sorts the invoice table by firm name in Turkish
  //     order (as the grid then shows it), shows "HATA!!!<path> Rapor Dosyası bulunamadı!" in
  //     the plain message box and ends;
  //  2. when the warehouse invoice table names more than one warehouse, asks for one of
  //     WarehouseChoices(); a cancel ends the command with nothing shown;
  //  3. reads the template afresh and prepares the chosen invoice:
  //     - the summary, from the invoice table (sorted by firm name, the last row left current
  //       as after a report run), its title naming SummaryWarehouseName() of the typed
  //       warehouse;
  //     - a warehouse's, from a table of its own (FillWarehouseInvoiceTable()): its firms
  //       numbered from 1 with their own sums, the title naming the warehouse;
  //  4. shows the preview and returns when it closes.
  // Throws ReportTemplateError when the file is not a readable template (the window's general
  // error report shows it); no preview then.
  void ShowInvoiceReport();

  // The text of step 1.
  static QString MissingTemplateMessage(const std::filesystem::path& templatePath);
  // The choices of step 2: "Tüm depolar (özet)", then each warehouse's display name in the
  // order of WarehouseInvoices().
  static QStringList WarehouseChoices(const std::vector<WarehouseInvoice>& invoices);

  // The VAT rate of the calculation that filled the table, for the report's VAT label (the
  // carried data's rate until set).
  void SetVatRate(int vatRate) { vatRate_ = vatRate; }

 private:
  LossTables& tables_;
  std::string typedWarehouse_;
  std::filesystem::path templatePath_;
  InvoiceReportView& view_;
  int vatRate_ = kDefaultVatRate;
};

}  // namespace tolvar

#endif  // TOLVAR_UI_INVOICE_COMMAND_H_
