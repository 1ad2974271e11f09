/*
 * Runs the main window's commands over the loss tables it owns. Every command goes through
 * RunCommand, which turns an escaping exception into the error report so the window stays usable.
 * Calculate sets running_ and disables the controls, and each other command returns at once while
 * running_ is set. A close asked for during a run is kept in closeRequested_ and carried out when
 * Calculate ends. The report template is written after the first show and deleted when a close is
 * accepted.
 */
#include "ui/main_window.h"

#include <QAction>
#include <QCloseEvent>
#include <QDir>
#include <QFileDialog>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <exception>
#include <utility>

#include "core/calculation.h"
#include "output/qt_path.h"
#include "output/unicode_text.h"
#include "ui/data_set_dialog.h"
#include "ui/detail_filter_model.h"
#include "ui/error_report.h"
#include "ui/file_box.h"
#include "ui/invoice_command.h"
#include "ui/loss_grid.h"
#include "ui/loss_table_model.h"
#include "ui/msg_dlg.h"
#include "ui/preview_invoice_report_view.h"
#include "ui/program_fonts.h"
#include "ui/qt_detail_export_dialogs.h"
#include "ui/qt_export_feedback.h"
#include "ui/view_sheet.h"
#include "ui/warehouse_files_command.h"
#include "ui/window_calculation.h"

namespace tolvar {

MainWindow::MainWindow(Settings settings, WindowServices services, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint),
      settings_(std::move(settings)),
      services_(std::move(services)) {
  LoadProgramFonts();
  QScreen* screen = QGuiApplication::primaryScreen();
  // For example, a 144-dpi screen gives 1.5, so S(96) lays out 144 pixels. Without a primary
  // screen, lengths stay at their 96-dpi values.
  scale_ = screen != nullptr ? screen->logicalDotsPerInch() / 96.0 : 1.0;
  BuildWindow();
  // The label exists only after BuildWindow, so restoring the data set must come after it.
  dataSet_.Restore(services_.dataSets.get(), QSettings());
  dataSetLabel_->setText(dataSet_.LabelText());

  exportDialogs_ = std::make_unique<QtDetailExportDialogs>(
      this,
      [this](const QString& text) {
        ShowMsgDlg(text, {ActiveButton::kOk}, MsgDlgType::kConfirmation, ActiveButton::kOk, nullptr,
                   this);
      },
      [this](const QString& text) { ShowPlainMessage(this, text); });
  exportCommand_ = std::make_unique<DetailExportCommand>(*exportDialogs_);

  // Index 1 is "Stok Zarar İşlemleri", the second tab BuildPages adds, so the window opens with
  // the firm legends hidden.
  pages_->setCurrentIndex(1);
  ShowLegendsForPage();
}

MainWindow::~MainWindow() = default;

void MainWindow::ShowCentred() {
  QScreen* screen = QGuiApplication::primaryScreen();
  if (screen != nullptr) {
    const QRect area = screen->availableGeometry();
    // Before show the frame's size is not known yet, so this first move centres the client area
    // alone.
    move(area.left() + (area.width() - width()) / 2, area.top() + (area.height() - height()) / 2);
  }
  show();
  if (screen != nullptr) {
    // Centre the outer frame once the window system has given it.
    const QRect area = screen->availableGeometry();
    const QRect frame = frameGeometry();
    move(area.left() + (area.width() - frame.width()) / 2,
         area.top() + (area.height() - frame.height()) / 2);
  }
}

void MainWindow::RunCommand(const std::function<void()>& command) {
  try {
    command();
  } catch (const std::exception& e) {
    // The exception's text is taken as code page 1254 bytes.
    ShowErrorReport(this, FromCp1254(e.what()));
  } catch (...) {
    // Covers throws of any type that is not a std::exception.
    ShowErrorReport(this, QStringLiteral("Beklenmeyen bir hata oluştu"));
  }
}

void MainWindow::SetCommandsEnabled(bool enabled) {
  calculateButton_->setEnabled(enabled);
  dataSetButton_->setEnabled(enabled);
  clearButton_->setEnabled(enabled);
  invoiceButton_->setEnabled(enabled);
  warehouseFilesButton_->setEnabled(enabled);
  closeButton_->setEnabled(enabled);
  // The file boxes disable only their browse buttons here; their edits go read-only in the loop
  // below.
  priceCutListBox_->setButtonEnabled(enabled);
  kkiListBox_->setButtonEnabled(enabled);
  exportExcelAction_->setEnabled(enabled);
  exportXlsAction_->setEnabled(enabled);
  // The run reads the boxes once, as it starts; they stay as they were read until it ends.
  for (QLineEdit* box :
       {registryNumberEdit_, warehouseEdit_, priceCutListBox_->edit(), kkiListBox_->edit()}) {
    box->setReadOnly(!enabled);
  }
}

void MainWindow::ClearProgressBars() {
  priceCutProgress_->setValue(0);
  kkiProgress_->setValue(0);
}

void MainWindow::Calculate() {
  // The run lets events through between list lines; a second click must not start another.
  if (running_) return;
  // RunCommand catches every exception, so the reset and re-enabling below run however the
  // calculation ends.
  running_ = true;
  SetCommandsEnabled(false);
  RunCommand([this] {
    WaitCursor wait;
    const std::unique_ptr<ReferenceData> referenceData =
        services_.referenceData(dataSet_.name(), &wait);
    // Kept with the tables, so later invoices and warehouse files use the rate of the run that
    // filled them, even after another data set is chosen.
    tablesVatRate_ = referenceData->VatRate();
    DialogMessages messages(this);
    WindowCalculationView view(priceCutListPath_, kkiListPath_, *registryNumberEdit_,
                               *warehouseEdit_, *priceCutProgress_, *kkiProgress_);
    Calculation calculation(tables_, pharmacy_, WorkingFiles(settings_.workDir),
                            *services_.pharmacySource, *referenceData, messages, view);
    try {
      calculation.Run();
    } catch (...) {
      // A failed run leaves no result: the bars go back to 0 as the clear command leaves them
      // (the tables the run has emptied itself).
      ClearProgressBars();
      // Rethrown so that RunCommand reports it.
      throw;
    }
  });
  running_ = false;
  SetCommandsEnabled(true);
  // A close asked for during the run happens now; closeEvent then finds running_ false and accepts
  // it.
  if (closeRequested_) close();
}

void MainWindow::ShowInvoice() {
  if (running_) return;
  RunCommand([this] {
    PreviewInvoiceReportView view(this);
    // The warehouse name is passed on as code page 1254 bytes.
    InvoiceCommand command(tables_, ToCp1254(warehouseEdit_->text()),
                           WorkingFiles(settings_.workDir).reportTemplate, view);
    command.SetVatRate(tablesVatRate_);
    command.ShowInvoiceReport();
  });
}

void MainWindow::WriteWarehouseFiles() {
  if (running_) return;
  RunCommand([this] {
    WarehouseFilesDialogs dialogs;
    dialogs.chooseFolder = [this]() -> std::optional<std::filesystem::path> {
      const QString folder = QFileDialog::getExistingDirectory(
          this, QStringLiteral("Depo faturalarının kaydedileceği klasörü seçiniz"),
          warehouseFolder_);
      if (folder.isEmpty()) return std::nullopt;
      // Remembered only when a folder is chosen, so a cancel keeps the last folder for the next
      // dialog.
      warehouseFolder_ = folder;
      return QStringToPath(folder);
    };
    dialogs.showMessage = [this](const QString& text) { ShowPlainMessage(this, text); };
    dialogs.confirm = [this](const QString& text) {
      ShowMsgDlg(text, {ActiveButton::kOk}, MsgDlgType::kConfirmation, ActiveButton::kOk, nullptr,
                 this);
    };
    QtExportFeedback feedback(this);
    WarehouseFilesCommand command(tables_, WorkingFiles(settings_.workDir).reportTemplate,
                                  std::move(dialogs), feedback);
    command.SetVatRate(tablesVatRate_);
    command.Run();
  });
}

void MainWindow::ExportDetailList(DetailExportEntry entry) {
  if (running_) return;
  RunCommand([this, entry] {
    // The sheet is made from the grid's own model, which is the filtering proxy, and from its
    // header.
    exportCommand_->Run(
        entry, ViewSheet(*detailGrid_->view()->model(), detailGrid_->view()->horizontalHeader(),
                         QStringLiteral("Stok Zarar Listesi")));
  });
}

void MainWindow::Clear() {
  if (running_) return;
  RunCommand([this] {
    // All six tables, the bars, the registry number and both list boxes are emptied; the warehouse
    // name and tablesVatRate_ stay as they were.
    tables_.memFiyatDusen.EmptyTable();
    tables_.memKKIArtan.EmptyTable();
    tables_.memFiyatKKI.EmptyTable();
    tables_.memRapor.EmptyTable();
    tables_.memDepoFatura.EmptyTable();
    tables_.memStokZarar.EmptyTable();
    ClearProgressBars();
    registryNumberEdit_->clear();
    priceCutListBox_->setText(QString());
    kkiListBox_->setText(QString());
  });
}

void MainWindow::ChooseListFile(FileBox* box) {
  if (running_) return;
  RunCommand([this, box] {
    listFileDialog_->setWindowTitle(QStringLiteral("Dosya Seçiniz"));
    // One dialog serves both boxes: it opens on the file chosen last, in either box.
    if (listFileDialog_->exec() != QDialog::Accepted) return;
    const QStringList files = listFileDialog_->selectedFiles();
    if (files.isEmpty()) return;
    const QString chosen = QDir::toNativeSeparators(files.first());
    // Selecting the file again makes the shared dialog open on it next time.
    listFileDialog_->selectFile(files.first());
    box->setText(chosen);
  });
}

void MainWindow::ChooseDataSet() {
  // Without a data-set service the command does nothing, although its button stays enabled.
  if (running_ || !services_.dataSets) return;
  RunCommand([this] {
    DataSetDialog dialog(*services_.dataSets, dataSet_.current(), this);
    if (dialog.exec() != QDialog::Accepted) return;
    QSettings settings;
    dataSet_.Choose(dialog.chosen(), settings);
    dataSetLabel_->setText(dataSet_.LabelText());
  });
}

void MainWindow::UpdatePriceCutListPath() {
  // For example, a pasted "C:\Listeler\a b.xlsx" with its quotes becomes C:\Listeler\a b.xlsx.
  priceCutListPath_ = priceCutListBox_->text().remove(u'"');
}

void MainWindow::UpdateKkiListPath() { kkiListPath_ = kkiListBox_->text().remove(u'"'); }

void MainWindow::ShowLegendsForPage() {
  // Index 0 is the "Tolvar" page with the firm grids.
  const bool firmPage = pages_->currentIndex() == 0;
  priceCutLegend_->setVisible(firmPage);
  kkiLegend_->setVisible(firmPage);
  bothCausesLegend_->setVisible(firmPage);
}

void MainWindow::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (templateWritten_) return;
  // The flag limits this to one write, however often the window is hidden and shown again.
  templateWritten_ = true;
  // The invoice report's template is written once the window is on screen, so that a failure
  // is reported over the window; the invoice command then reports the missing file.
  QTimer::singleShot(0, this, [this] { RunCommand(services_.writeReportTemplate); });
}

void MainWindow::closeEvent(QCloseEvent* event) {
  if (running_) {
    closeRequested_ = true;
    event->ignore();
    return;
  }
  // The invoice report's template goes with the window.
  services_.deleteReportTemplate();
  event->accept();
}

}  // namespace tolvar
