// The detail grid's export, run by the two entries of the grid's context menu: "Excel Dosyası"
// writes an Excel workbook (.xlsx), "XLS Dosyası" an Excel 97-2003 workbook (.xls). Both hold
// the same: the captions, the visible rows in view order, the footer; numbers as numbers in
// their column's format, texts (barcodes among them) as texts.
//
//   1. The one save dialog asks for the file, starting from the path chosen last (by either
//      entry). Cancelling ends the command without a message.
//   2. The chosen path's last extension is replaced by the entry's (".xlsx" or ".xls";
//      appended when there is none), and the view is written there, replacing an existing file.
//      The workbook goes to a temporary file first, so a failed export leaves an existing file
//      as it was.
//   3. The confirmation names the file actually written, followed by " dosyaya kaydedildi".
//      A failure of the export shows "Kaydetme sırasında hata oluştu" with the file and the
//      reason in the plain message box instead; a failure of the confirmation, the bare text.
#ifndef TOLVAR_UI_DETAIL_EXPORT_COMMAND_H_
#define TOLVAR_UI_DETAIL_EXPORT_COMMAND_H_

#include <QString>

#include <filesystem>
#include <optional>

#include "output/xls/sheet_source.h"
#include "ui/export_feedback.h"

namespace tolvar {

enum class DetailExportEntry {
  kExcelFile,  // the menu entry "Excel Dosyası"
  kXlsFile,    // the menu entry "XLS Dosyası"
};

// What the command shows, behind an interface so that tests run it without real dialogs. The
// export's progress and its failure go through the export feedback (ui/export_runner.h), whose
// error box is the plain message box.
class DetailExportDialogs : public ExportFeedback {
 public:
  // The save dialog with one filter ("Excel (*.xlsx)") and a default suffix ("xlsx") that it
  // appends to a name typed without one; it asks nothing when the file exists. Returns the full
  // path, or nothing when cancelled.
  virtual std::optional<QString> AskSavePath(const QString& filter, const QString& defaultSuffix,
                                             const QString& lastPath) = 0;
  // ShowMsgDlg(text, [kOk], kConfirmation, kOk).
  virtual void Confirm(const QString& text) = 0;
  // The plain message box.
  virtual void ShowPlainMessage(const QString& text) = 0;
};

class DetailExportCommand {
 public:
  explicit DetailExportCommand(DetailExportDialogs& dialogs) : dialogs_(dialogs) {}

  void Run(DetailExportEntry entry, const SheetSource& view);

  // The path the save dialog returned last; the next dialog starts from it.
  const QString& lastPath() const { return lastPath_; }

 private:
  DetailExportDialogs& dialogs_;
  QString lastPath_;
};

// The save dialog's filter and default suffix for the entry.
QString DetailExportFilter(DetailExportEntry entry);
QString DetailExportSuffix(DetailExportEntry entry);

// The chosen path with its last extension replaced by the entry's: for "XLS Dosyası" "liste"
// and "liste.txt" give "liste.xls" and "rapor.eski.xlsx" gives "rapor.eski.xls"; for "Excel
// Dosyası" they give "liste.xlsx" and "rapor.eski.xlsx". Folders keep their dots.
std::filesystem::path ExportTargetPath(DetailExportEntry entry, const QString& chosen);

// The message texts: "Kaydetme sırasında hata oluştu", followed by ": " and the writer's
// message (which names the file) when there is one.
QString SavedMessage(const std::filesystem::path& written);
QString SaveFailedMessage(const QString& reason = QString());

}  // namespace tolvar

#endif  // TOLVAR_UI_DETAIL_EXPORT_COMMAND_H_
