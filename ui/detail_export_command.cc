/*
 * Run asks for a path through the dialogs interface and remembers it. It then replaces the
 * extension with the entry's own and writes the view with the matching workbook writer inside
 * ExportRunner. Only when ExportRunner reports the file written does Run confirm the written path.
 * The free functions provide the filter, suffix, target path and message texts that Run uses.
 */
#include "ui/detail_export_command.h"

#include <QDir>

#include <exception>

#include "output/xls/xls_workbook_writer.h"
#include "output/xls/xlsx_workbook_writer.h"
#include "ui/export_runner.h"

namespace tolvar {

QString DetailExportFilter(DetailExportEntry entry) {
  return entry == DetailExportEntry::kExcelFile ? QStringLiteral("Excel (*.xlsx)")
                                                : QStringLiteral("Excel (*.xls)");
}

QString DetailExportSuffix(DetailExportEntry entry) {
  return entry == DetailExportEntry::kExcelFile ? QStringLiteral("xlsx") : QStringLiteral("xls");
}

std::filesystem::path ExportTargetPath(DetailExportEntry entry, const QString& chosen) {
  // The path is built from UTF-16, so Turkish letters in folder and file names come through
  // unchanged.
  std::filesystem::path path(chosen.toStdU16String());
  path.replace_extension(entry == DetailExportEntry::kExcelFile ? u".xlsx" : u".xls");
  return path;
}

QString SavedMessage(const std::filesystem::path& written) {
  return QDir::toNativeSeparators(QString::fromStdU16String(written.u16string())) +
         QStringLiteral(" dosyaya kaydedildi");
}

QString SaveFailedMessage(const QString& reason) {
  return ExportRunner::FailureText(QStringLiteral("Kaydetme sırasında hata oluştu"), reason);
}

void DetailExportCommand::Run(DetailExportEntry entry, const SheetSource& view) {
  const std::optional<QString> chosen =
      dialogs_.AskSavePath(DetailExportFilter(entry), DetailExportSuffix(entry), lastPath_);
  if (!chosen || chosen->isEmpty()) return;
  // The path is remembered before writing, so the next dialog starts there even if this export
  // fails.
  lastPath_ = *chosen;

  const std::filesystem::path target = ExportTargetPath(entry, *chosen);
  // The lambda captures entry, target and view by reference; this is valid only because
  // ExportRunner runs it before Run returns.
  const bool written = ExportRunner(dialogs_).Run(
      QStringLiteral("Ayrıntı listesi kaydediliyor..."),
      [&](const WriteProgress& progress) {
        if (entry == DetailExportEntry::kExcelFile) {
          XlsxWorkbookWriter().Write(view, target, progress);
        } else {
          XlsWorkbookWriter().Write(view, target, progress);
        }
      },
      SaveFailedMessage());
  // When the write did not succeed, Run stops here with no confirmation.
  if (!written) return;
  try {
    dialogs_.Confirm(SavedMessage(target));
  } catch (const std::exception&) {
    // If the confirmation itself throws, the plain box shows the failure text without a reason.
    dialogs_.ShowPlainMessage(SaveFailedMessage());
  }
}

}  // namespace tolvar
