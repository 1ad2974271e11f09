// The main window: the registry number and warehouse boxes, the two list file boxes with their
// progress bars, the per-firm grids on page "Tolvar", the detail grid on page "Stok Zarar
// İşlemleri", the warehouses' totals on page "Depolar" with the command that writes every
// warehouse's files, and the commands. The window owns the loss tables and every component that
// works on them; it lives as long as the program.
//
// Lengths are pixels at 96 dots per inch, scaled with the screen. Any error a command does not
// handle ends it and goes to the general error report, and the window stays usable.
//
// While a calculation runs (it lets the window handle events between list lines) the commands
// that would disturb it are disabled: calculate, clear, invoice, the warehouse files, the file
// choice, the export and close; the registry number, warehouse and list boxes are read-only. A
// close request made meanwhile (the title bar's close box) closes the window once the run has
// ended. Everything is enabled again however the run ends.
//
// The controls are private; each has an object name after its role (the member's name without
// the trailing underscore, e.g. "calculateButton"), by which tests and tools find them.
#ifndef TOLVAR_UI_MAIN_WINDOW_H_
#define TOLVAR_UI_MAIN_WINDOW_H_

#include <QString>
#include <QWidget>
#include <functional>
#include <memory>

#include "core/loss_tables.h"
#include "core/pharmacy_info.h"
#include "core/settings.h"
#include "ui/data_set_choice.h"
#include "ui/detail_export_command.h"
#include "ui/window_services.h"

class QAction;
class QFileDialog;
class QFrame;
class QLabel;
class QLineEdit;
class QMenu;
class QProgressBar;
class QPushButton;
class QTabWidget;

namespace tolvar {

class DetailFilterModel;
class QtDetailExportDialogs;
class FileBox;
class LossGrid;
class LossTableModel;
class WarehouseTableModel;

class MainWindow : public QWidget {
  Q_OBJECT

 public:
  MainWindow(Settings settings, WindowServices services, QWidget* parent = nullptr);
  ~MainWindow() override;

  // Shows the window centred on the screen.
  void ShowCentred();

  LossTables& tables() { return tables_; }
  const PharmacyInfo& pharmacy() const { return pharmacy_; }
  const Settings& settings() const { return settings_; }
  // The list paths: the boxes' texts with every double quote removed.
  const QString& priceCutListPath() const { return priceCutListPath_; }
  const QString& kkiListPath() const { return kkiListPath_; }
  bool running() const { return running_; }
  DetailFilterModel* detailView() const { return detailProxy_; }
  LossTableModel* detailModel() const { return detailModel_; }
  // The scale of lengths: the screen's dots per inch over 96.
  double scale() const { return scale_; }

 public Q_SLOTS:
  // The commands, as the buttons, the file boxes and the detail grid's menu run them.
  void Calculate();
  void ShowInvoice();
  void WriteWarehouseFiles();
  void ExportDetailList(DetailExportEntry entry);
  void Clear();
  void ChooseListFile(FileBox* box);
  // The "Veri Seti" dialog; the set chosen there is used by the next calculations.
  void ChooseDataSet();

 protected:
  // The report template is written at the first show and deleted at close.
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  // ui/main_window_layout.cc: the controls, where they stand and how the keyboard walks them.
  void BuildWindow();
  void BuildInputPanel();
  void BuildPages();
  void BuildCommandPanel();
  void SetTabOrder();
  int S(int length) const;
  QRect S(int left, int top, int width, int height) const;

  // Runs a command; an error it does not handle goes to the general error report.
  void RunCommand(const std::function<void()>& command);
  void SetCommandsEnabled(bool enabled);
  void ClearProgressBars();
  void UpdatePriceCutListPath();
  void UpdateKkiListPath();
  // The legends name the firm grids: they show on the firm page alone.
  void ShowLegendsForPage();

  Settings settings_;
  WindowServices services_;
  double scale_ = 1.0;
  LossTables tables_;
  PharmacyInfo pharmacy_;
  std::unique_ptr<QtDetailExportDialogs> exportDialogs_;
  std::unique_ptr<DetailExportCommand> exportCommand_;
  LossTableModel* firmPriceCutModel_ = nullptr;
  LossTableModel* firmKkiModel_ = nullptr;
  LossTableModel* firmBothModel_ = nullptr;
  LossTableModel* detailModel_ = nullptr;
  WarehouseTableModel* warehouseModel_ = nullptr;
  DetailFilterModel* detailProxy_ = nullptr;
  QString priceCutListPath_;
  QString kkiListPath_;
  QString warehouseFolder_;  // the folder chosen last for the warehouse files
  DataSetChoice dataSet_;
  int tablesVatRate_ = kDefaultVatRate;  // the rate of the run that filled the tables
  bool running_ = false;
  bool templateWritten_ = false;
  bool closeRequested_ = false;

  // The input panel at the top.
  QFrame* inputPanel_ = nullptr;
  QLabel* registryNumberLabel_ = nullptr;
  QLineEdit* registryNumberEdit_ = nullptr;
  QLabel* priceCutListLabel_ = nullptr;
  FileBox* priceCutListBox_ = nullptr;
  QProgressBar* priceCutProgress_ = nullptr;
  QLabel* priceCutExplanation_ = nullptr;
  QLabel* kkiListLabel_ = nullptr;
  FileBox* kkiListBox_ = nullptr;
  QProgressBar* kkiProgress_ = nullptr;
  QLabel* kkiExplanation_ = nullptr;
  QPushButton* calculateButton_ = nullptr;
  QLabel* warehouseLabel_ = nullptr;
  QLineEdit* warehouseEdit_ = nullptr;
  QLabel* dataSetLabel_ = nullptr;
  QPushButton* dataSetButton_ = nullptr;
  QLabel* priceCutLegend_ = nullptr;
  QLabel* kkiLegend_ = nullptr;
  QLabel* bothCausesLegend_ = nullptr;
  QFileDialog* listFileDialog_ = nullptr;
  // The pages in the middle.
  QTabWidget* pages_ = nullptr;
  QWidget* firmPage_ = nullptr;
  QWidget* detailPage_ = nullptr;
  QWidget* warehousesPage_ = nullptr;
  QWidget* firmGridPanel_ = nullptr;
  LossGrid* priceCutGrid_ = nullptr;
  LossGrid* kkiGrid_ = nullptr;
  LossGrid* bothCausesGrid_ = nullptr;
  LossGrid* detailGrid_ = nullptr;
  LossGrid* warehousesGrid_ = nullptr;
  QPushButton* warehouseFilesButton_ = nullptr;
  QMenu* exportMenu_ = nullptr;
  QAction* exportExcelAction_ = nullptr;
  QAction* exportXlsAction_ = nullptr;
  // The command panel at the bottom.
  QFrame* commandPanel_ = nullptr;
  QPushButton* clearButton_ = nullptr;
  QPushButton* invoiceButton_ = nullptr;
  QPushButton* closeButton_ = nullptr;
};

}  // namespace tolvar

#endif  // TOLVAR_UI_MAIN_WINDOW_H_
