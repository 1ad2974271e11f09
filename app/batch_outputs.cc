#include "app/batch_outputs.h"

#include <QGuiApplication>
#include <exception>
#include <system_error>

#include "app/batch_invoice_reports.h"
#include "app/batch_mail.h"
#include "core/classic_locale.h"
#include "core/cp1254.h"
#include "core/file_error.h"
#include "core/file_open.h"
#include "core/file_replacement.h"
#include "core/text_file.h"
#include "output/xls/detail_list_sheet.h"
#include "output/xls/xls_workbook_writer.h"

namespace tolvar {

void WriteBatchOutputs(LossTables& tables, const Storage& store,
                       const std::filesystem::path& folder, const std::vector<std::string>& formats,
                       const std::string& warehouseName, int vatRate, const std::string& mailTo,
                       int argc, char** argv) {
  std::error_code code;
  if (std::filesystem::exists(folder, code) && !std::filesystem::is_directory(folder, code)) {
    throw Error(ErrorKind::kInvalidArgument,
                "\"" + PathText(folder) + "\" " +
                    Utf8ToCp1254("bir klasör değil, bir dosya; çıktılar yazılmadı."));
  }
  std::filesystem::create_directories(folder, code);
  if (code) throw FileError(FileAction::kCreate, folder, code);
  // Every file of the folder goes into place at the end, together, or none does: a failure
  // leaves the folder as it was, not a mix of this run's files and an earlier run's.
  FileReplacementGroup files;
  XlsWorkbookWriter().Write(DetailListSheet(tables.memStokZarar), folder / kDetailWorkbookName);
  // The report engine measures fonts: it needs Qt's GUI side, though no screen.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  // Qt's notes about its surroundings (a missing XDG_RUNTIME_DIR, the offscreen platform) are
  // English and say nothing about the run: standard error carries the program's own messages
  // only. A failure reaches the user through the writers' errors.
  qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
  QGuiApplication application(argc, argv);
  // Qt has just set the C locale to the user's; the writers' libraries need the classic one.
  PinClassicLocale();
  WriteInvoiceReports(tables, store, warehouseName, vatRate, folder, formats);
  files.CommitAll();
  if (!mailTo.empty()) MailInvoiceFiles(folder, formats, mailTo);
}

}  // namespace tolvar
