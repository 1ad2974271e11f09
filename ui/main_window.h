// The main window: the registry number and warehouse boxes, the two list file boxes with their
// progress bars, the per-firm grids on page "Tolvar" and the detail grid on page "Stok Zarar
// İşlemleri", and the commands. The window owns the loss tables and every component that works
// on them; it lives as long as the program.
//
// Lengths are pixels at 96 dots per inch, scaled with the screen. The event handlers are the
// commands; any error a command does not handle ends it and goes to the general error report,
// and the window stays usable.
//
// While a calculation runs (it lets the window handle events between list lines) the commands
// that would disturb it are disabled: calculate, clear, invoice, the file choice, the export and
// close; the registry number, warehouse and list boxes are read-only. A close request made meanwhile (the title bar's close box) closes the window once the
// run has ended. Everything is enabled again however the run ends.
#ifndef TOLVAR_UI_MAIN_WINDOW_H_
#define TOLVAR_UI_MAIN_WINDOW_H_

#include <QString>
#include <QWidget>
#include <functional>
#include <memory>

#include "core/loss_tables.h"
#include "core/pharmacy_info.h"
#include "core/settings.h"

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

class DetailExportCommand;
class DetailFilterModel;
class QtDetailExportDialogs;
class FileBox;
class LossGrid;
class LossTableModel;
class PharmacyDatabase;

class MainWindow : public QWidget {
  Q_OBJECT

 public:
  explicit MainWindow(Settings settings, QWidget* parent = nullptr);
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

  // Controls, named as the window's scheme names them.
  QFrame* pnl_Top;
  QLabel* cxLabel1;
  QLineEdit* edtSicilNo;
  QLabel* lbl_FiyatDusen;
  FileBox* fedt_FiyatDusen;
  QProgressBar* progFiyat;
  QLabel* Label1;
  QLabel* lbl_KKIArtan;
  FileBox* fedt_KKIArtan;
  QProgressBar* progKKI;
  QLabel* Label2;
  QPushButton* btnHesapla;
  QLabel* cxLabel5;
  QLineEdit* edtDepo;
  QLabel* cxLabel2;
  QLabel* cxLabel3;
  QLabel* cxLabel4;
  QTabWidget* PageControl1;
  QWidget* TabSheet1;
  QWidget* TabSheet2;
  QWidget* pnl_Center;
  LossGrid* grdFiyatDusen;
  LossGrid* grdKKIArtan;
  LossGrid* grdKKIFiyat;
  LossGrid* grdStokZarar;
  QFrame* pnl_Bottom;
  QPushButton* btnTemizle;
  QPushButton* btnRapor;
  QPushButton* Button1;
  QMenu* PopupMenu1;
  QAction* empExceleAt;
  QAction* empXLSAt;
  QFileDialog* OpenDialog1;

 public Q_SLOTS:
  void btnHesaplaClick();
  void btnRaporClick();
  void empExceleAtClick();
  void btnTemizleClick();
  void Button1Click();
  void cxButtonEdit1PropertiesButtonClick(FileBox* box);
  void fedt_FiyatDusenPropertiesChange();
  void fedt_KKIArtanPropertiesChange();
  void PageControl1Change();

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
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

  Settings settings_;
  double scale_ = 1.0;
  LossTables tables_;
  PharmacyInfo pharmacy_;
  std::unique_ptr<PharmacyDatabase> pharmacySource_;
  std::unique_ptr<QtDetailExportDialogs> exportDialogs_;
  std::unique_ptr<DetailExportCommand> exportCommand_;
  LossTableModel* firmPriceCutModel_ = nullptr;
  LossTableModel* firmKkiModel_ = nullptr;
  LossTableModel* firmBothModel_ = nullptr;
  LossTableModel* detailModel_ = nullptr;
  DetailFilterModel* detailProxy_ = nullptr;
  QString priceCutListPath_;
  QString kkiListPath_;
  bool running_ = false;
  bool templateWritten_ = false;  // the report template is written at the first show
  bool closeRequested_ = false;
};

}  // namespace tolvar

#endif  // TOLVAR_UI_MAIN_WINDOW_H_
