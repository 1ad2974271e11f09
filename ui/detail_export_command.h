// empExceleAtClick: the detail grid's export to an Excel 97-2003 workbook, run by both entries
// of the grid's context menu, "Excel Dosyası" and "XLS Dosyası". They differ only in what the
// save dialog offers; both write an .xls file.
//
//   1. The one save dialog asks for the file, starting from the path chosen last (by either
//      entry). Cancelling ends the command without a message.
//   2. The chosen path's last extension is replaced by ".xls" (appended when there is none),
//      and the view is written there, replacing an existing file. The workbook goes to a
//      temporary file first, so a failed export leaves an existing file as it was.
//   3. The confirmation names the file actually written, followed by " dosyaya kaydedildi".
//      Any failure, of the export or the confirmation, shows "Kaydetme sırasında hata oluştu"
//      in the plain message box instead.
#ifndef TOLVAR_UI_DETAIL_EXPORT_COMMAND_H_
#define TOLVAR_UI_DETAIL_EXPORT_COMMAND_H_

#include <QString>

#include <filesystem>
#include <optional>

#include "output/sheet_source.h"

namespace tolvar {

enum class DetailExportEntry {
  kExcelFile,  // empExceleAt, "Excel Dosyası"
  kXlsFile,    // empXLSAt, "XLS Dosyası"
};

// What the command shows, behind an interface so that tests run it without real dialogs.
class DetailExportDialogs {
 public:
  virtual ~DetailExportDialogs() = default;

  // The save dialog with one filter ("Excel (*.xlsx)") and a default suffix ("xlsx") that it
  // appends to a name typed without one; it asks nothing when the file exists. Returns the full
  // path, or nothing when cancelled.
  virtual std::optional<QString> AskSavePath(const QString& filter, const QString& defaultSuffix,
                                             const QString& lastPath) = 0;
  // ShowMsgDlg(text, [abOK], dtConfirmation, abOK).
  virtual void Confirm(const QString& text) = 0;
  // The plain message box.
  virtual void ShowPlainMessage(const QString& text) = 0;
  // The export's progress, (done, total), and its end.
  virtual void Progress(int done, int total) = 0;
  virtual void ProgressDone() = 0;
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

// The chosen path with its last extension replaced by ".xls" ("liste" and "liste.txt" give
// "liste.xls", "rapor.eski.xlsx" gives "rapor.eski.xls"); folders keep their dots.
std::filesystem::path XlsTargetPath(const QString& chosen);

// The message texts.
QString SavedMessage(const std::filesystem::path& written);
QString SaveFailedMessage();

}  // namespace tolvar

#endif  // TOLVAR_UI_DETAIL_EXPORT_COMMAND_H_
