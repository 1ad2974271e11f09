// The report preview: a modal window that shows a prepared report page by page, with printing,
// page setup, zoom, find, thumbnails, saving and opening prepared reports and the exports of
// ui/report_exports.h. Keys: PageUp/PageDown, Home/End, Ctrl+P, Ctrl+F, Esc closes.
#ifndef TOLVAR_UI_REPORT_PREVIEW_DIALOG_H_
#define TOLVAR_UI_REPORT_PREVIEW_DIALOG_H_

#include <QDialog>
#include <QPageLayout>
#include <QPrinter>

#include <filesystem>
#include <memory>
#include <vector>

#include "output/report/prepared_report.h"
#include "ui/report_exports.h"

class QAction;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QScrollArea;
class QSpinBox;
class QToolBar;
class QToolButton;
class QWidget;

namespace tolvar {

class ReportPageView;

class ReportPreviewDialog : public QDialog {
  Q_OBJECT

 public:
  // A hit of find: a text of a page.
  struct Hit {
    int page = 0;
    int text = 0;
  };

  ReportPreviewDialog(PreparedReport report, std::vector<ReportExportEntry> exports,
                      QWidget* parent = nullptr);
  ~ReportPreviewDialog() override;

  const PreparedReport& report() const { return report_; }
  int pageCount() const { return static_cast<int>(report_.pages.size()); }
  int currentPage() const { return page_; }  // from 0

  void ShowPage(int page);
  void FirstPage() { ShowPage(0); }
  void PreviousPage() { ShowPage(page_ - 1); }
  void NextPage() { ShowPage(page_ + 1); }
  void LastPage() { ShowPage(pageCount() - 1); }

  double zoom() const { return zoom_; }  // 1 is the paper's real size on the screen
  void setZoom(double zoom);
  void ZoomIn();
  void ZoomOut();
  void FitWidth();
  void FitPage();

  // Finds the texts that contain `text` (letter case ignored) and shows the first hit; returns
  // the number of hits. The hits of the shown page are highlighted.
  int Find(const QString& text);
  void FindNext();
  void FindPrevious();
  const std::vector<Hit>& hits() const { return hits_; }
  int currentHit() const { return hit_; }  // -1 when there is none

  // Prints the pages in the printer's page range (all when it has none) onto `printer`, each at
  // its real size. Returns false when the printer cannot be started.
  bool PrintTo(QPrinter& printer);
  // The printer of the print and page setup commands. Its paper is the report's own page size
  // until the user chooses another in one of their dialogs.
  QPrinter& printer() { return *printer_; }
  // The print command: the print dialog, then the pages onto the chosen printer or file.
  void Print();
  // The page setup command.
  void PageSetup();

  // Throws tolvar::Error naming the file.
  void SaveReportFile(const std::filesystem::path& path) const;
  // Shows the opened report in place of the current one. Throws tolvar::Error naming the file.
  void OpenReportFile(const std::filesystem::path& path);

  QMenu* exportMenu() const { return exportMenu_; }
  QToolBar* toolBar() const { return toolBar_; }
  QToolButton* exportButton() const { return exportButton_; }
  QListWidget* thumbnails() const { return thumbnails_; }
  void ToggleFullScreen();

 private:
  void BuildToolBar();
  void BuildShortcuts();
  void ReportChanged();
  void UpdateThumbnails();
  void UpdatePage();
  void UpdateZoomLabel();
  void ShowFindBar();
  void GoToHit(int hit);
  void KeepPaper(bool chosenInDialog);
  void Save();
  void OpenFromFile();  // not open(): that is QDialog's window-modal show

  PreparedReport report_;
  std::vector<ReportExportEntry> exports_;
  std::unique_ptr<QPrinter> printer_;
  QPageLayout paper_;  // the paper to print on
  int page_ = 0;
  double zoom_ = 1.0;
  std::vector<Hit> hits_;
  int hit_ = -1;
  QString lastSearch_;

  QToolBar* toolBar_ = nullptr;
  QMenu* exportMenu_ = nullptr;
  QToolButton* exportButton_ = nullptr;
  QSpinBox* pageNumber_ = nullptr;
  QLabel* pageTotal_ = nullptr;
  QLabel* zoomLabel_ = nullptr;
  QAction* fullScreen_ = nullptr;
  QWidget* findBar_ = nullptr;
  QLineEdit* findText_ = nullptr;
  QLabel* findStatus_ = nullptr;
  QListWidget* thumbnails_ = nullptr;
  QScrollArea* scrollArea_ = nullptr;
  ReportPageView* pageView_ = nullptr;
};

}  // namespace tolvar

#endif  // TOLVAR_UI_REPORT_PREVIEW_DIALOG_H_
