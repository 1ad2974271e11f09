// The warehouse files command ("Depo Faturaları..." on the Depolar page): every warehouse's
// invoice as a PDF file and its detail list as an .xls file, written in one go into a folder
// the user chooses, for the pharmacist to send to each warehouse
// (output/export/warehouse_invoice_files.h names the files).
//
//   1. No warehouse (nothing calculated yet): a plain message, nothing else. No template in the
//      working folder: the invoice command's message (InvoiceCommand::MissingTemplateMessage).
//   2. The folder dialog; a cancel ends the command quietly.
//   3. The files are written through the export runner (progress, and on failure its one error
//      box: "Kaydetme sırasında hata oluştu: ..."). They go into place all together once every
//      one is written, or none of them: a folder where one file fails keeps what it held.
//   4. The confirmation names the folder.
#ifndef TOLVAR_UI_WAREHOUSE_FILES_COMMAND_H_
#define TOLVAR_UI_WAREHOUSE_FILES_COMMAND_H_

#include <QString>
#include <filesystem>
#include <functional>
#include <optional>

#include "core/loss_tables.h"
#include "ui/export_feedback.h"

namespace tolvar {

// What the command shows besides the export's feedback.
struct WarehouseFilesDialogs {
  // The folder dialog: the chosen folder, or nothing when cancelled.
  std::function<std::optional<std::filesystem::path>()> chooseFolder;
  // The plain message box.
  std::function<void(const QString& text)> showMessage;
  // The confirmation message.
  std::function<void(const QString& text)> confirm;
};

class WarehouseFilesCommand {
 public:
  WarehouseFilesCommand(const LossTables& tables, std::filesystem::path templatePath,
                        WarehouseFilesDialogs dialogs, ExportFeedback& feedback);

  // The run's VAT rate, for the invoices' label (the carried data's 8 until set).
  void SetVatRate(int rate) { vatRate_ = rate; }

  // Steps 1 to 4; true when the files were written.
  bool Run();

  static QString NoWarehouseMessage();
  static QString ConfirmationText(const std::filesystem::path& folder);

 private:
  const LossTables& tables_;
  std::filesystem::path templatePath_;
  WarehouseFilesDialogs dialogs_;
  ExportFeedback& feedback_;
  int vatRate_ = 8;
};

}  // namespace tolvar

#endif  // TOLVAR_UI_WAREHOUSE_FILES_COMMAND_H_
