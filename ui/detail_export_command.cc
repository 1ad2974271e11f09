#include "ui/detail_export_command.h"

#include <QDir>

#include <exception>

#include "output/xls_workbook_writer.h"
#include "output/xlsx_workbook_writer.h"

namespace tolvar {

QString DetailExportFilter(DetailExportEntry entry) {
  return entry == DetailExportEntry::kExcelFile ? QStringLiteral("Excel (*.xlsx)")
                                                : QStringLiteral("Excel (*.xls)");
}

QString DetailExportSuffix(DetailExportEntry entry) {
  return entry == DetailExportEntry::kExcelFile ? QStringLiteral("xlsx") : QStringLiteral("xls");
}

std::filesystem::path ExportTargetPath(DetailExportEntry entry, const QString& chosen) {
  std::filesystem::path path(chosen.toStdU16String());
  path.replace_extension(entry == DetailExportEntry::kExcelFile ? u".xlsx" : u".xls");
  return path;
}

QString SavedMessage(const std::filesystem::path& written) {
  return QDir::toNativeSeparators(QString::fromStdU16String(written.u16string())) +
         QStringLiteral(" dosyaya kaydedildi");
}

QString SaveFailedMessage(const QString& reason) {
  const QString text = QStringLiteral("Kaydetme sırasında hata oluştu");
  return reason.isEmpty() ? text : text + QStringLiteral(": ") + reason;
}

void DetailExportCommand::Run(DetailExportEntry entry, const SheetSource& view) {
  const std::optional<QString> chosen =
      dialogs_.AskSavePath(DetailExportFilter(entry), DetailExportSuffix(entry), lastPath_);
  if (!chosen || chosen->isEmpty()) return;
  lastPath_ = *chosen;

  const std::filesystem::path target = ExportTargetPath(entry, *chosen);
  const auto progress = [this](int done, int total) { dialogs_.Progress(done, total); };
  bool written = false;
  QString reason;
  try {
    if (entry == DetailExportEntry::kExcelFile) {
      XlsxWorkbookWriter writer;
      written = writer.write(view, target, progress);
      reason = writer.errorString();
    } else {
      XlsWorkbookWriter writer;
      written = writer.write(view, target, progress);
      reason = writer.errorString();
    }
  } catch (const std::exception&) {
    written = false;
  }
  dialogs_.ProgressDone();
  if (!written) {
    dialogs_.ShowPlainMessage(SaveFailedMessage(reason));
    return;
  }
  try {
    dialogs_.Confirm(SavedMessage(target));
  } catch (const std::exception&) {
    dialogs_.ShowPlainMessage(SaveFailedMessage());
  }
}

}  // namespace tolvar
