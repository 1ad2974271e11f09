/*
 * Runs the warehouse files export. It first checks that the warehouse invoice table holds records
 * and that the template file exists, then asks for a folder. It then reads the template and writes
 * every file inside the export runner's job, and names the folder in the confirmation. The dialogs
 * come in as callbacks, so every message the command shows goes through WarehouseFilesDialogs.
 */
#include "ui/warehouse_files_command.h"

#include <QDir>
#include <string>
#include <system_error>
#include <vector>

#include "core/file_replacement.h"
#include "output/export/warehouse_invoice_files.h"
#include "output/qt_path.h"
#include "output/report/report_template_reader.h"
#include "ui/export_runner.h"
#include "ui/invoice_command.h"

namespace tolvar {

WarehouseFilesCommand::WarehouseFilesCommand(const LossTables& tables,
                                             std::filesystem::path templatePath,
                                             WarehouseFilesDialogs dialogs,
                                             ExportFeedback& feedback)
    : tables_(tables),
      templatePath_(std::move(templatePath)),
      dialogs_(std::move(dialogs)),
      feedback_(feedback) {}

QString WarehouseFilesCommand::NoWarehouseMessage() {
  return QStringLiteral("Depo faturası yok: önce zarar listesini hesaplayınız.");
}

QString WarehouseFilesCommand::ConfirmationText(const std::filesystem::path& folder) {
  return QStringLiteral("Depo faturaları ve listeleri ") +
         QDir::toNativeSeparators(PathToQString(folder)) + QStringLiteral(" klasörüne kaydedildi");
}

bool WarehouseFilesCommand::Run() {
  // An inactive table counts the same as an empty one: both show the same message, and no folder
  // is asked for.
  if (!tables_.memDepoFatura.Active() || tables_.memDepoFatura.RecordCount() == 0) {
    dialogs_.showMessage(NoWarehouseMessage());
    return false;
  }
  std::error_code error;
  // The error_code overload does not throw, so a path that cannot be checked returns false and
  // gets the missing-template message.
  if (!std::filesystem::exists(templatePath_, error)) {
    dialogs_.showMessage(InvoiceCommand::MissingTemplateMessage(templatePath_));
    return false;
  }
  const std::optional<std::filesystem::path> folder = dialogs_.chooseFolder();
  if (!folder) return false;
  const bool written = ExportRunner(feedback_).Run(
      QStringLiteral("Depo faturaları yazılıyor..."),
      [&](const WriteProgress& progress) {
        // The template is read inside the job, so reading it also falls under the runner's
        // progress and failure handling.
        const ReportTemplate reportTemplate =
            ReadReportTemplateFile(templatePath_, tables_.memRapor.Fields());
        // CommitAll is reached only after the writer has returned, so a writer that throws leaves
        // the group uncommitted.
        FileReplacementGroup group;
        // The only format asked for is "pdf". The VAT rate is 8 unless SetVatRate changed it.
        WriteWarehouseInvoiceFiles(tables_, reportTemplate, *folder, {std::string("pdf")},
                                   vatRate_, progress);
        group.CommitAll();
      },
      QStringLiteral("Kaydetme sırasında hata oluştu"));
  // The confirmation is shown only after a successful write. A failure has already had the
  // runner's error box.
  if (written) dialogs_.confirm(ConfirmationText(*folder));
  return written;
}

}  // namespace tolvar
