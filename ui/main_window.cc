#include "ui/main_window.h"

#include <QAbstractButton>
#include <QAction>
#include <QCloseEvent>
#include <QDir>
#include <QFileDialog>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QToolButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <exception>

#include "core/calculation.h"
#include "output/unicode_text.h"
#include "pharmacydb/pharmacy_database.h"
#include "store/embedded_reference_data.h"
#include "store/embedded_store.h"
#include "ui/invoice_command.h"
#include "ui/preview_invoice_report_view.h"
#include "ui/report_template_file.h"
#include "ui/detail_export_command.h"
#include "ui/detail_filter_model.h"
#include "ui/enter_presses_button.h"
#include "ui/error_report.h"
#include "ui/file_box.h"
#include "ui/filter_header_view.h"
#include "ui/loss_grid.h"
#include "ui/loss_table_model.h"
#include "ui/msg_dlg.h"
#include "ui/number_formats.h"
#include "ui/program_fonts.h"
#include "ui/qt_detail_export_dialogs.h"
#include "ui/view_sheet.h"
#include "ui/window_calculation.h"

namespace tolvar {
namespace {

const QColor kDarkRed(174, 0, 0);

// The window reads the pharmacy database once at the start of a run and lets go of it at once:
// between runs (and during the passes) it holds no connection, so that the pharmacy's own
// program, another window or the batch can open the database, the embedded engine's file too.
class DetachingPharmacySource : public PharmacyInfoSource {
 public:
  explicit DetachingPharmacySource(PharmacyDatabase& database) : database_(database) {}
  void ReadPharmacyInfo(PharmacyInfo& info) override {
    struct Detach {
      PharmacyDatabase& database;
      ~Detach() { database.Disconnect(); }
    } detach{database_};
    database_.ReadPharmacyInfo(info);
  }

 private:
  PharmacyDatabase& database_;
};

constexpr int kClientWidth = 1044;
constexpr int kClientHeight = 741;
constexpr int kTopHeight = 171;
constexpr int kBottomHeight = 36;
constexpr int kPagesHeight = kClientHeight - kTopHeight - kBottomHeight;  // 534
constexpr int kBoxHeight = 21;

QLabel* MakeLabel(const QString& text, const QFont& font, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  label->setFont(font);
  label->adjustSize();
  return label;
}

void SetColour(QWidget* widget, const QColor& colour) {
  QPalette palette = widget->palette();
  palette.setColor(QPalette::WindowText, colour);
  widget->setPalette(palette);
  // The window's background role is Button, which its children take over; without a role of
  // its own a label would then draw in ButtonText, the colour that goes with that background.
  widget->setForegroundRole(QPalette::WindowText);
}

// A label of fixed size grows to its text where the font at hand is wider than the one the
// size was made for, so that no explanation loses its end.
void KeepTextWhole(QLabel* label) {
  const QSize hint = label->sizeHint();
  label->resize(std::max(label->width(), hint.width()), std::max(label->height(), hint.height()));
}

// A dark red explanation at `box`, grown to its whole text when the font needs more room.
QLabel* MakeExplanation(const QString& text, const QFont& font, const QRect& box,
                        QWidget* parent) {
  auto* label = new QLabel(text, parent);
  label->setFont(font);
  SetColour(label, kDarkRed);
  label->setGeometry(box);
  KeepTextWhole(label);
  return label;
}

QFrame* MakePanel(QWidget* parent) {
  auto* panel = new QFrame(parent);
  panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
  panel->setLineWidth(1);
  return panel;
}

QProgressBar* MakeProgressBar(QWidget* parent) {
  auto* bar = new QProgressBar(parent);
  bar->setOrientation(Qt::Horizontal);
  bar->setRange(0, 100);
  bar->setValue(0);
  bar->setTextVisible(true);
  bar->setFormat(QStringLiteral("%p%"));
  bar->setAlignment(Qt::AlignCenter);
  return bar;
}

QPushButton* MakeButton(const QString& caption, QWidget* parent) {
  auto* button = new QPushButton(caption, parent);
  button->setFont(WindowFont(8, true));
  button->setAutoDefault(false);
  return button;
}

}  // namespace

MainWindow::MainWindow(Settings settings, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint),
      settings_(std::move(settings)),
      pharmacySource_(std::make_unique<PharmacyDatabase>(settings_)) {
  LoadProgramFonts();
  QScreen* screen = QGuiApplication::primaryScreen();
  scale_ = screen != nullptr ? screen->logicalDotsPerInch() / 96.0 : 1.0;

  setWindowTitle(QStringLiteral("Tolvar 2012"));
  setFont(WindowFont());
  setBackgroundRole(QPalette::Button);
  setAutoFillBackground(true);
  setFixedSize(S(kClientWidth), S(kClientHeight));

  BuildInputPanel();
  BuildPages();
  BuildCommandPanel();
  SetTabOrder();

  exportDialogs_ = std::make_unique<QtDetailExportDialogs>(
      this,
      [this](const QString& text) {
        ShowMsgDlg(text, {ActiveButton::abOK}, MsgDlgType::dtConfirmation, ActiveButton::abOK,
                   nullptr, this);
      },
      [this](const QString& text) { ShowPlainMessage(this, text); });
  exportCommand_ = std::make_unique<DetailExportCommand>(*exportDialogs_);

  PageControl1->setCurrentIndex(1);
  PageControl1Change();
}

MainWindow::~MainWindow() = default;

int MainWindow::S(int length) const { return static_cast<int>(std::lround(length * scale_)); }

QRect MainWindow::S(int left, int top, int width, int height) const {
  return QRect(S(left), S(top), S(width), S(height));
}

void MainWindow::BuildInputPanel() {
  pnl_Top = MakePanel(this);
  pnl_Top->setObjectName(QStringLiteral("pnl_Top"));
  pnl_Top->setGeometry(S(0, 0, kClientWidth, kTopHeight));
  const QFont bold = WindowFont(8, true);
  const QFont explanation = WindowFont(8);
  const QFont legend = WindowFont(9, true);

  cxLabel1 = MakeLabel(QStringLiteral("SGK Sicil No"), bold, pnl_Top);
  cxLabel1->move(S(16), S(10));
  edtSicilNo = new QLineEdit(pnl_Top);
  edtSicilNo->setGeometry(S(107, 10, 121, kBoxHeight));

  lbl_FiyatDusen = MakeLabel(
      QStringLiteral("ITS' den İndirdiğiniz Fiyat İndirimi Listeyi Seçiniz"), bold, pnl_Top);
  lbl_FiyatDusen->move(S(16), S(36));
  fedt_FiyatDusen = new FileBox(pnl_Top);
  fedt_FiyatDusen->setGeometry(S(313, 36, 291, kBoxHeight));
  progFiyat = MakeProgressBar(pnl_Top);
  progFiyat->setGeometry(S(644, 36, 381, kBoxHeight));

  Label1 = MakeExplanation(
      QStringLiteral("ITS online işlemlerinden \"Stok Zararı İşlemleri\" menüsünden \"Fiyat "
                     "İndirimi Kaynaklı Listeyi\" indirip seçiniz."),
      explanation, S(16, 58, 496, 13), pnl_Top);

  lbl_KKIArtan =
      MakeLabel(QStringLiteral("ITS' den İndirdiğiniz KKI Kaynaklı Listeyi Seçiniz"), bold, pnl_Top);
  lbl_KKIArtan->move(S(16), S(79));
  fedt_KKIArtan = new FileBox(pnl_Top);
  fedt_KKIArtan->setGeometry(S(313, 82, 291, kBoxHeight));
  progKKI = MakeProgressBar(pnl_Top);
  progKKI->setGeometry(S(644, 82, 381, kBoxHeight));

  Label2 = MakeExplanation(
      QStringLiteral("ITS online işlemlerinden \"Stok Zararı İşlemleri\" menüsünden \"KKI "
                     "Kaynaklı Listeyi\" indirip seçiniz."),
      explanation, S(16, 102, 451, 13), pnl_Top);

  btnHesapla = MakeButton(QStringLiteral("Zarar Listesini Hesapla"), pnl_Top);
  btnHesapla->setGeometry(S(878, 107, 147, 26));

  cxLabel5 = MakeLabel(QStringLiteral("Depo Adı"), bold, pnl_Top);
  cxLabel5->move(S(16), S(124));
  edtDepo = new QLineEdit(pnl_Top);
  edtDepo->setGeometry(S(107, 124, 497, kBoxHeight));

  cxLabel2 = MakeLabel(QStringLiteral("Sadece Fiyatı Düşen İlaçlar"), legend, pnl_Top);
  cxLabel2->move(S(83), S(151));
  cxLabel3 = MakeLabel(QStringLiteral("Sadece KKI'si Artan İlaçlar"), legend, pnl_Top);
  cxLabel3->move(S(454), S(151));
  cxLabel4 = MakeLabel(QStringLiteral("Hem Fiyatı Düşen Hem KKI'si Artan İlaçlar"), legend, pnl_Top);
  cxLabel4->move(S(732), S(151));
  for (QLabel* label : {cxLabel2, cxLabel3, cxLabel4}) SetColour(label, kDarkRed);

  OpenDialog1 = new QFileDialog(this);
  OpenDialog1->setWindowTitle(QStringLiteral("Dosya Seçiniz"));
  OpenDialog1->setAcceptMode(QFileDialog::AcceptOpen);
  OpenDialog1->setFileMode(QFileDialog::AnyFile);

  connect(btnHesapla, &QPushButton::clicked, this, &MainWindow::btnHesaplaClick);
  connect(fedt_FiyatDusen, &FileBox::buttonClicked, this,
          [this] { cxButtonEdit1PropertiesButtonClick(fedt_FiyatDusen); });
  connect(fedt_KKIArtan, &FileBox::buttonClicked, this,
          [this] { cxButtonEdit1PropertiesButtonClick(fedt_KKIArtan); });
  connect(fedt_FiyatDusen, &FileBox::textChanged, this, &MainWindow::fedt_FiyatDusenPropertiesChange);
  connect(fedt_KKIArtan, &FileBox::textChanged, this, &MainWindow::fedt_KKIArtanPropertiesChange);
}

void MainWindow::BuildPages() {
  PageControl1 = new QTabWidget(this);
  PageControl1->setGeometry(S(0, kTopHeight, kClientWidth, kPagesHeight));
  PageControl1->setTabPosition(QTabWidget::North);
  PageControl1->setDocumentMode(false);

  TabSheet1 = new QWidget();
  auto* sheet1Layout = new QVBoxLayout(TabSheet1);
  sheet1Layout->setContentsMargins(0, 0, 0, 0);
  pnl_Center = new QWidget(TabSheet1);
  sheet1Layout->addWidget(pnl_Center);
  auto* centre = new QHBoxLayout(pnl_Center);
  centre->setContentsMargins(0, 0, 0, 0);
  centre->setSpacing(0);

  firmPriceCutModel_ = new LossTableModel(tables_.memFiyatDusen, FirmTotalColumns(),
                                          UserMoneyFormat(), this);
  firmKkiModel_ = new LossTableModel(tables_.memKKIArtan, FirmTotalColumns(), UserMoneyFormat(),
                                     this);
  firmBothModel_ = new LossTableModel(tables_.memFiyatKKI, FirmTotalColumns(), UserMoneyFormat(),
                                      this);
  grdFiyatDusen = new LossGrid(pnl_Center);
  grdFiyatDusen->setModel(firmPriceCutModel_);
  grdFiyatDusen->setFixedWidth(S(346));
  grdKKIArtan = new LossGrid(pnl_Center);
  grdKKIArtan->setModel(firmKkiModel_);
  grdKKIFiyat = new LossGrid(pnl_Center);
  grdKKIFiyat->setModel(firmBothModel_);
  grdKKIFiyat->setFixedWidth(S(348));
  centre->addWidget(grdFiyatDusen);
  centre->addWidget(grdKKIArtan, 1);
  centre->addWidget(grdKKIFiyat);

  TabSheet2 = new QWidget();
  auto* sheet2Layout = new QVBoxLayout(TabSheet2);
  sheet2Layout->setContentsMargins(0, 0, 0, 0);
  detailModel_ = new LossTableModel(tables_.memStokZarar, DetailColumns(), UserMoneyFormat(), this);
  detailProxy_ = new DetailFilterModel(this);
  detailProxy_->setSourceModel(detailModel_);
  grdStokZarar = new LossGrid(TabSheet2);
  grdStokZarar->setHorizontalHeader(new FilterHeaderView(*detailProxy_, grdStokZarar->view()));
  grdStokZarar->setModel(detailProxy_);
  // Unsorted (table order) until a header is clicked.
  grdStokZarar->view()->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
  grdStokZarar->view()->setSortingEnabled(true);
  grdStokZarar->view()->horizontalHeader()->setSortIndicatorShown(true);
  sheet2Layout->addWidget(grdStokZarar);

  PageControl1->addTab(TabSheet1, QStringLiteral("Tolvar"));
  PageControl1->addTab(TabSheet2, QStringLiteral("Stok Zarar İşlemleri"));

  PopupMenu1 = new QMenu(this);
  empExceleAt = PopupMenu1->addAction(QStringLiteral("Excel Dosyası"));
  empXLSAt = PopupMenu1->addAction(QStringLiteral("XLS Dosyası"));
  empExceleAt->setObjectName(QStringLiteral("empExceleAt"));
  empXLSAt->setObjectName(QStringLiteral("empXLSAt"));
  connect(empExceleAt, &QAction::triggered, this, &MainWindow::empExceleAtClick);
  connect(empXLSAt, &QAction::triggered, this, &MainWindow::empExceleAtClick);
  QTableView* detail = grdStokZarar->view();
  detail->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(detail, &QWidget::customContextMenuRequested, this, [this, detail](const QPoint& at) {
    PopupMenu1->popup(detail->viewport()->mapToGlobal(at));
  });

  connect(PageControl1, &QTabWidget::currentChanged, this, &MainWindow::PageControl1Change);
}

void MainWindow::BuildCommandPanel() {
  pnl_Bottom = MakePanel(this);
  pnl_Bottom->setObjectName(QStringLiteral("pnl_Bottom"));
  pnl_Bottom->setGeometry(S(0, kClientHeight - kBottomHeight, kClientWidth, kBottomHeight));
  btnTemizle = MakeButton(QStringLiteral("Temizle"), pnl_Bottom);
  btnTemizle->setGeometry(S(16, 5, 75, 25));
  btnRapor = MakeButton(QStringLiteral("Fatura Oluştur"), pnl_Bottom);
  btnRapor->setGeometry(S(847, 6, 97, 25));
  Button1 = MakeButton(QStringLiteral("Çıkış"), pnl_Bottom);
  Button1->setGeometry(S(948, 6, 75, 25));
  connect(btnTemizle, &QPushButton::clicked, this, &MainWindow::btnTemizleClick);
  connect(btnRapor, &QPushButton::clicked, this, &MainWindow::btnRaporClick);
  connect(Button1, &QPushButton::clicked, this, &MainWindow::Button1Click);
}

void MainWindow::SetTabOrder() {
  // Top to bottom and left to right, as the user reads the window.
  QWidget* chain[] = {edtSicilNo,
                      fedt_FiyatDusen->edit(),
                      fedt_FiyatDusen->ellipsis(),
                      fedt_KKIArtan->edit(),
                      fedt_KKIArtan->ellipsis(),
                      edtDepo,
                      btnHesapla,
                      PageControl1->tabBar(),
                      grdFiyatDusen->view(),
                      grdKKIArtan->view(),
                      grdKKIFiyat->view(),
                      grdStokZarar->view(),
                      btnTemizle,
                      btnRapor,
                      Button1};
  for (std::size_t i = 0; i + 1 < std::size(chain); ++i) setTabOrder(chain[i], chain[i + 1]);
  // Tab leaves a grid for the next control instead of going from cell to cell.
  for (LossGrid* grid : {grdFiyatDusen, grdKKIArtan, grdKKIFiyat, grdStokZarar}) {
    grid->view()->setTabKeyNavigation(false);
  }
  // Enter presses the focused button.
  auto* enter = new EnterPressesButton(this);
  for (QAbstractButton* button :
       std::initializer_list<QAbstractButton*>{fedt_FiyatDusen->ellipsis(), fedt_KKIArtan->ellipsis(),
                                               btnHesapla, btnTemizle, btnRapor, Button1}) {
    enter->watch(button);
  }
  // Ctrl+Tab and Ctrl+Shift+Tab turn the pages from anywhere in the window.
  const auto turnPage = [this](int step) {
    const int count = PageControl1->count();
    if (count > 0) PageControl1->setCurrentIndex((PageControl1->currentIndex() + step + count) % count);
  };
  auto* next = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Tab), this);
  connect(next, &QShortcut::activated, this, [turnPage] { turnPage(1); });
  auto* previous = new QShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab), this);
  connect(previous, &QShortcut::activated, this, [turnPage] { turnPage(-1); });
  auto* previousNoShift = new QShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Tab), this);
  connect(previousNoShift, &QShortcut::activated, this, [turnPage] { turnPage(-1); });
}

void MainWindow::ShowCentred() {
  QScreen* screen = QGuiApplication::primaryScreen();
  if (screen != nullptr) {
    const QRect area = screen->availableGeometry();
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
    ShowErrorReport(this, FromCp1254(e.what()));
  } catch (...) {
    ShowErrorReport(this, QStringLiteral("Beklenmeyen bir hata oluştu"));
  }
}

void MainWindow::SetCommandsEnabled(bool enabled) {
  btnHesapla->setEnabled(enabled);
  btnTemizle->setEnabled(enabled);
  btnRapor->setEnabled(enabled);
  Button1->setEnabled(enabled);
  fedt_FiyatDusen->setButtonEnabled(enabled);
  fedt_KKIArtan->setButtonEnabled(enabled);
  empExceleAt->setEnabled(enabled);
  empXLSAt->setEnabled(enabled);
  // The run reads the boxes once, as it starts; they stay as they were read until it ends.
  for (QLineEdit* box : {edtSicilNo, edtDepo, fedt_FiyatDusen->edit(), fedt_KKIArtan->edit()}) {
    box->setReadOnly(!enabled);
  }
}

void MainWindow::ClearProgressBars() {
  progFiyat->setValue(0);
  progKKI->setValue(0);
}

void MainWindow::btnHesaplaClick() {
  // The run lets events through between list lines; a second click must not start another.
  if (running_) return;
  running_ = true;
  SetCommandsEnabled(false);
  RunCommand([this] {
    WaitCursor wait;
    EmbeddedReferenceData referenceData(EmbeddedStore(), &wait);
    DialogMessages messages(this);
    WindowCalculationView view(priceCutListPath_, kkiListPath_, *edtSicilNo, *edtDepo,
                               *progFiyat, *progKKI);
    DetachingPharmacySource pharmacySource(*pharmacySource_);
    Calculation calculation(tables_, pharmacy_, WorkingFiles(settings_.workDir),
                            pharmacySource, referenceData, messages, view);
    try {
      calculation.Run();
    } catch (...) {
      // A failed run leaves no result: the bars go back to 0 as the clear command leaves them
      // (the tables the run has emptied itself).
      ClearProgressBars();
      throw;
    }
  });
  running_ = false;
  SetCommandsEnabled(true);
  if (closeRequested_) close();
}

void MainWindow::btnRaporClick() {
  if (running_) return;
  RunCommand([this] {
    PreviewInvoiceReportView view(this);
    InvoiceCommand(tables_.memRapor, WorkingFiles(settings_.workDir).reportTemplate, view)
        .ShowInvoiceReport();
  });
}

void MainWindow::empExceleAtClick() {
  if (running_) return;
  // Both menu entries run the export; they differ in what the save dialog offers.
  const DetailExportEntry entry =
      sender() == empXLSAt ? DetailExportEntry::kXlsFile : DetailExportEntry::kExcelFile;
  RunCommand([this, entry] {
    exportCommand_->Run(entry, ViewSheet(*grdStokZarar->view()->model(),
                                         grdStokZarar->view()->horizontalHeader(),
                                         QStringLiteral("Stok Zarar Listesi")));
  });
}

void MainWindow::btnTemizleClick() {
  if (running_) return;
  RunCommand([this] {
    tables_.memFiyatDusen.EmptyTable();
    tables_.memKKIArtan.EmptyTable();
    tables_.memFiyatKKI.EmptyTable();
    tables_.memRapor.EmptyTable();
    tables_.memStokZarar.EmptyTable();
    ClearProgressBars();
    edtSicilNo->clear();
    fedt_FiyatDusen->setText(QString());
    fedt_KKIArtan->setText(QString());
  });
}

void MainWindow::Button1Click() { close(); }

void MainWindow::cxButtonEdit1PropertiesButtonClick(FileBox* box) {
  if (running_) return;
  RunCommand([this, box] {
    OpenDialog1->setWindowTitle(QStringLiteral("Dosya Seçiniz"));
    // One dialog serves both boxes: it opens on the file chosen last, in either box.
    if (OpenDialog1->exec() != QDialog::Accepted) return;
    const QStringList files = OpenDialog1->selectedFiles();
    if (files.isEmpty()) return;
    const QString chosen = QDir::toNativeSeparators(files.first());
    OpenDialog1->selectFile(files.first());
    box->setText(chosen);
  });
}

void MainWindow::fedt_FiyatDusenPropertiesChange() {
  priceCutListPath_ = fedt_FiyatDusen->text().remove(u'"');
}

void MainWindow::fedt_KKIArtanPropertiesChange() {
  kkiListPath_ = fedt_KKIArtan->text().remove(u'"');
}

void MainWindow::PageControl1Change() {
  const bool firmPage = PageControl1->currentIndex() == 0;
  cxLabel2->setVisible(firmPage);
  cxLabel3->setVisible(firmPage);
  cxLabel4->setVisible(firmPage);
}

void MainWindow::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (templateWritten_) return;
  templateWritten_ = true;
  // FormShow: the invoice report's template is written once the window is on screen, so that a
  // failure is reported over the window; the invoice command then reports the missing file.
  QTimer::singleShot(0, this, [this] {
    RunCommand([this] { WriteReportTemplate(EmbeddedStore(), WorkingFiles(settings_.workDir)); });
  });
}

void MainWindow::closeEvent(QCloseEvent* event) {
  if (running_) {
    closeRequested_ = true;
    event->ignore();
    return;
  }
  // FormClose: the invoice report's template goes with the window.
  DeleteReportTemplate(WorkingFiles(settings_.workDir));
  event->accept();
}

}  // namespace tolvar
