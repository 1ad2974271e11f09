// The main window's controls: where they stand, their fonts and colours, how the keyboard walks
// them and which command each one runs (ui/main_window.cc).
#include <QAbstractButton>
#include <QAction>
#include <QFileDialog>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QShortcut>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <utility>

#include "ui/detail_filter_model.h"
#include "ui/enter_presses_button.h"
#include "ui/file_box.h"
#include "ui/filter_header_view.h"
#include "ui/loss_grid.h"
#include "ui/loss_table_model.h"
#include "ui/main_window.h"
#include "ui/number_formats.h"
#include "ui/program_fonts.h"
#include "ui/warehouse_table_model.h"

namespace tolvar {
namespace {

// The colour of the explanations and the three legends.
const QColor kDarkRed(174, 0, 0);

// The client area's size in 96-dpi pixels; S scales every length derived from these.
constexpr int kClientWidth = 1044;
constexpr int kClientHeight = 741;
constexpr int kTopHeight = 171;
constexpr int kBottomHeight = 36;
// The pages fill what the top and bottom panels leave: 741 − 171 − 36 = 534.
constexpr int kPagesHeight = kClientHeight - kTopHeight - kBottomHeight;  // 534
constexpr int kBoxHeight = 21;

QLabel* MakeLabel(const QString& text, const QFont& font, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  label->setFont(font);
  // Sized to its text here, because most callers only move the label.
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
  // The label only grows, never shrinks. For example, a box made 496 wide whose text needs 510
  // becomes 510 wide, and one whose text needs 480 stays at 496.
  label->resize(std::max(label->width(), hint.width()), std::max(label->height(), hint.height()));
}

// A dark red explanation at `box`, grown to its whole text when the font needs more room.
QLabel* MakeExplanation(const QString& text, const QFont& font, const QRect& box, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  label->setFont(font);
  SetColour(label, kDarkRed);
  label->setGeometry(box);
  // Must come after setGeometry, because it compares the text's needs with the size just set.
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
  // The bars run from 0 to 100 and show the value as a percentage; ClearProgressBars puts them
  // back to 0.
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
  // Enter reaches buttons through EnterPressesButton, set up in SetTabOrder.
  button->setAutoDefault(false);
  return button;
}

}  // namespace

void MainWindow::BuildWindow() {
  setWindowTitle(QStringLiteral("Tolvar 2012"));
  setFont(WindowFont());
  // Together with autoFill, this paints the window in the palette's Button colour; SetColour has
  // to work around that role.
  setBackgroundRole(QPalette::Button);
  setAutoFillBackground(true);
  // For example, at scale 1.25 the window becomes 1305 × 926 (741 × 1.25 = 926.25, rounded).
  setFixedSize(S(kClientWidth), S(kClientHeight));

  BuildInputPanel();
  BuildPages();
  BuildCommandPanel();
  // Comes last because it links controls from all three panels.
  SetTabOrder();

  const std::pair<QObject*, const char*> names[] = {
      {inputPanel_, "inputPanel"},
      {registryNumberLabel_, "registryNumberLabel"},
      {registryNumberEdit_, "registryNumberEdit"},
      {priceCutListLabel_, "priceCutListLabel"},
      {priceCutListBox_, "priceCutListBox"},
      {priceCutProgress_, "priceCutProgress"},
      {priceCutExplanation_, "priceCutExplanation"},
      {kkiListLabel_, "kkiListLabel"},
      {kkiListBox_, "kkiListBox"},
      {kkiProgress_, "kkiProgress"},
      {kkiExplanation_, "kkiExplanation"},
      {calculateButton_, "calculateButton"},
      {warehouseLabel_, "warehouseLabel"},
      {warehouseEdit_, "warehouseEdit"},
      {dataSetLabel_, "dataSetLabel"},
      {dataSetButton_, "dataSetButton"},
      {priceCutLegend_, "priceCutLegend"},
      {kkiLegend_, "kkiLegend"},
      {bothCausesLegend_, "bothCausesLegend"},
      {listFileDialog_, "listFileDialog"},
      {pages_, "pages"},
      {firmPage_, "firmPage"},
      {detailPage_, "detailPage"},
      {warehousesPage_, "warehousesPage"},
      {firmGridPanel_, "firmGridPanel"},
      {priceCutGrid_, "priceCutGrid"},
      {kkiGrid_, "kkiGrid"},
      {bothCausesGrid_, "bothCausesGrid"},
      {detailGrid_, "detailGrid"},
      {warehousesGrid_, "warehousesGrid"},
      {warehouseFilesButton_, "warehouseFilesButton"},
      {exportMenu_, "exportMenu"},
      {exportExcelAction_, "exportExcelAction"},
      {exportXlsAction_, "exportXlsAction"},
      {commandPanel_, "commandPanel"},
      {clearButton_, "clearButton"},
      {invoiceButton_, "invoiceButton"},
      {closeButton_, "closeButton"},
  };
  // Each pointer must already be set by the Build methods above, because a null one would be
  // dereferenced here.
  for (const auto& [control, name] : names) control->setObjectName(QLatin1String(name));
}

// lround rounds halves away from zero, so 13 at scale 1.5 (19.5) becomes 20.
int MainWindow::S(int length) const { return static_cast<int>(std::lround(length * scale_)); }

QRect MainWindow::S(int left, int top, int width, int height) const {
  // Each part is rounded on its own, so the right edge can be a pixel off from S(left + width).
  return QRect(S(left), S(top), S(width), S(height));
}

void MainWindow::BuildInputPanel() {
  inputPanel_ = MakePanel(this);
  inputPanel_->setGeometry(S(0, 0, kClientWidth, kTopHeight));
  const QFont bold = WindowFont(8, true);
  const QFont explanation = WindowFont(8);
  const QFont legend = WindowFont(9, true);

  registryNumberLabel_ = MakeLabel(QStringLiteral("SGK Sicil No"), bold, inputPanel_);
  // Labels are only moved; MakeLabel has already sized them to their text.
  registryNumberLabel_->move(S(16), S(10));
  registryNumberEdit_ = new QLineEdit(inputPanel_);
  registryNumberEdit_->setGeometry(S(107, 10, 121, kBoxHeight));

  priceCutListLabel_ = MakeLabel(
      QStringLiteral("ITS' den İndirdiğiniz Fiyat İndirimi Listeyi Seçiniz"), bold, inputPanel_);
  priceCutListLabel_->move(S(16), S(36));
  priceCutListBox_ = new FileBox(inputPanel_);
  priceCutListBox_->setGeometry(S(313, 36, 291, kBoxHeight));
  priceCutProgress_ = MakeProgressBar(inputPanel_);
  priceCutProgress_->setGeometry(S(644, 36, 381, kBoxHeight));

  priceCutExplanation_ = MakeExplanation(
      QStringLiteral("ITS online işlemlerinden \"Stok Zararı İşlemleri\" menüsünden \"Fiyat "
                     "İndirimi Kaynaklı Listeyi\" indirip seçiniz."),
      explanation, S(16, 58, 496, 13), inputPanel_);

  kkiListLabel_ = MakeLabel(QStringLiteral("ITS' den İndirdiğiniz KKI Kaynaklı Listeyi Seçiniz"),
                            bold, inputPanel_);
  kkiListLabel_->move(S(16), S(79));
  kkiListBox_ = new FileBox(inputPanel_);
  kkiListBox_->setGeometry(S(313, 82, 291, kBoxHeight));
  kkiProgress_ = MakeProgressBar(inputPanel_);
  kkiProgress_->setGeometry(S(644, 82, 381, kBoxHeight));

  kkiExplanation_ = MakeExplanation(
      QStringLiteral("ITS online işlemlerinden \"Stok Zararı İşlemleri\" menüsünden \"KKI "
                     "Kaynaklı Listeyi\" indirip seçiniz."),
      explanation, S(16, 102, 451, 13), inputPanel_);

  calculateButton_ = MakeButton(QStringLiteral("Zarar Listesini Hesapla"), inputPanel_);
  calculateButton_->setGeometry(S(878, 107, 147, 26));

  warehouseLabel_ = MakeLabel(QStringLiteral("Depo Adı"), bold, inputPanel_);
  warehouseLabel_->move(S(16), S(124));
  warehouseEdit_ = new QLineEdit(inputPanel_);
  warehouseEdit_->setGeometry(S(107, 124, 497, kBoxHeight));

  // Left empty here; the constructor fills it once the data set is restored.
  dataSetLabel_ = MakeLabel(QString(), bold, inputPanel_);
  // Right-aligned beside its button, with room for the note of a remembered set that is gone.
  dataSetLabel_->setGeometry(S(240, 10, 630, kBoxHeight));
  dataSetLabel_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  dataSetButton_ = MakeButton(QStringLiteral("Veri Seti..."), inputPanel_);
  dataSetButton_->setGeometry(S(878, 8, 147, 24));
  connect(dataSetButton_, &QPushButton::clicked, this, &MainWindow::ChooseDataSet);

  priceCutLegend_ = MakeLabel(QStringLiteral("Sadece Fiyatı Düşen İlaçlar"), legend, inputPanel_);
  priceCutLegend_->move(S(83), S(151));
  kkiLegend_ = MakeLabel(QStringLiteral("Sadece KKI'si Artan İlaçlar"), legend, inputPanel_);
  kkiLegend_->move(S(454), S(151));
  bothCausesLegend_ =
      MakeLabel(QStringLiteral("Hem Fiyatı Düşen Hem KKI'si Artan İlaçlar"), legend, inputPanel_);
  bothCausesLegend_->move(S(732), S(151));
  for (QLabel* label : {priceCutLegend_, kkiLegend_, bothCausesLegend_}) SetColour(label, kDarkRed);

  // Created once and parented to the window, so it keeps its folder and selection between calls to
  // ChooseListFile.
  listFileDialog_ = new QFileDialog(this);
  listFileDialog_->setWindowTitle(QStringLiteral("Dosya Seçiniz"));
  listFileDialog_->setAcceptMode(QFileDialog::AcceptOpen);
  // AnyFile accepts any name, whether or not the file exists; ChooseListFile takes the first
  // selected file.
  listFileDialog_->setFileMode(QFileDialog::AnyFile);

  connect(calculateButton_, &QPushButton::clicked, this, &MainWindow::Calculate);
  connect(priceCutListBox_, &FileBox::buttonClicked, this,
          [this] { ChooseListFile(priceCutListBox_); });
  connect(kkiListBox_, &FileBox::buttonClicked, this, [this] { ChooseListFile(kkiListBox_); });
  // The paths follow every change of a box's text, not only choices made in the dialog.
  connect(priceCutListBox_, &FileBox::textChanged, this, &MainWindow::UpdatePriceCutListPath);
  connect(kkiListBox_, &FileBox::textChanged, this, &MainWindow::UpdateKkiListPath);
}

void MainWindow::BuildPages() {
  pages_ = new QTabWidget(this);
  pages_->setGeometry(S(0, kTopHeight, kClientWidth, kPagesHeight));
  pages_->setTabPosition(QTabWidget::North);
  pages_->setDocumentMode(false);

  // Pages are made without a parent; addTab gives them to the tab widget.
  firmPage_ = new QWidget();
  auto* firmPageLayout = new QVBoxLayout(firmPage_);
  firmPageLayout->setContentsMargins(0, 0, 0, 0);
  firmGridPanel_ = new QWidget(firmPage_);
  firmPageLayout->addWidget(firmGridPanel_);
  auto* centre = new QHBoxLayout(firmGridPanel_);
  centre->setContentsMargins(0, 0, 0, 0);
  centre->setSpacing(0);

  // The three firm grids share one column set and one money format, each over its own table.
  firmPriceCutModel_ =
      new LossTableModel(tables_.memFiyatDusen, FirmTotalColumns(), UserMoneyFormat(), this);
  firmKkiModel_ =
      new LossTableModel(tables_.memKKIArtan, FirmTotalColumns(), UserMoneyFormat(), this);
  firmBothModel_ =
      new LossTableModel(tables_.memFiyatKKI, FirmTotalColumns(), UserMoneyFormat(), this);
  priceCutGrid_ = new LossGrid(firmGridPanel_);
  priceCutGrid_->setModel(firmPriceCutModel_);
  // The outer grids have fixed widths and the middle one takes the rest through its stretch
  // factor; at scale 1 that is 1044 − 346 − 348 = 350.
  priceCutGrid_->setFixedWidth(S(346));
  kkiGrid_ = new LossGrid(firmGridPanel_);
  kkiGrid_->setModel(firmKkiModel_);
  bothCausesGrid_ = new LossGrid(firmGridPanel_);
  bothCausesGrid_->setModel(firmBothModel_);
  bothCausesGrid_->setFixedWidth(S(348));
  centre->addWidget(priceCutGrid_);
  centre->addWidget(kkiGrid_, 1);
  centre->addWidget(bothCausesGrid_);

  detailPage_ = new QWidget();
  auto* detailPageLayout = new QVBoxLayout(detailPage_);
  detailPageLayout->setContentsMargins(0, 0, 0, 0);
  detailModel_ = new LossTableModel(tables_.memStokZarar, DetailColumns(), UserMoneyFormat(), this);
  detailProxy_ = new DetailFilterModel(this);
  detailProxy_->setSourceModel(detailModel_);
  detailGrid_ = new LossGrid(detailPage_);
  // The filter header is put in place before the model, so the grid shows the proxy through it
  // from the start.
  detailGrid_->setHorizontalHeader(new FilterHeaderView(*detailProxy_, detailGrid_->view()));
  detailGrid_->setModel(detailProxy_);
  // Unsorted (table order) until a header is clicked.
  detailGrid_->view()->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
  // Turning sorting on sorts at once by the indicator's column, so the indicator is cleared first
  // to keep table order.
  detailGrid_->view()->setSortingEnabled(true);
  detailGrid_->view()->horizontalHeader()->setSortIndicatorShown(true);
  detailPageLayout->addWidget(detailGrid_);

  warehousesPage_ = new QWidget();
  auto* warehousesPageLayout = new QVBoxLayout(warehousesPage_);
  // The bottom margin leaves room under the warehouse files button.
  warehousesPageLayout->setContentsMargins(0, 0, 0, S(4));
  warehouseModel_ = new WarehouseTableModel(tables_.memDepoFatura, this);
  warehousesGrid_ = new LossGrid(warehousesPage_);
  warehousesGrid_->setModel(warehouseModel_);
  warehousesPageLayout->addWidget(warehousesGrid_, 1);
  auto* warehouseCommands = new QHBoxLayout();
  warehouseCommands->setContentsMargins(0, 0, S(16), 0);
  // The stretch pushes the button to the right, 16 units from the edge.
  warehouseCommands->addStretch(1);
  warehouseFilesButton_ = MakeButton(QStringLiteral("Depo Faturaları..."), warehousesPage_);
  warehouseFilesButton_->setFixedSize(S(130), S(25));
  warehouseFilesButton_->setToolTip(
      QStringLiteral("Her deponun faturasını (PDF) ve stok zarar listesini (XLS) bir klasöre "
                     "kaydeder"));
  warehouseCommands->addWidget(warehouseFilesButton_);
  warehousesPageLayout->addLayout(warehouseCommands);
  connect(warehouseFilesButton_, &QPushButton::clicked, this, &MainWindow::WriteWarehouseFiles);

  // The tab order fixes the indices: 0 firm, 1 detail, 2 warehouses. The constructor and
  // ShowLegendsForPage rely on these numbers.
  pages_->addTab(firmPage_, QStringLiteral("Tolvar"));
  pages_->addTab(detailPage_, QStringLiteral("Stok Zarar İşlemleri"));
  pages_->addTab(warehousesPage_, QStringLiteral("Depolar"));

  exportMenu_ = new QMenu(this);
  exportExcelAction_ = exportMenu_->addAction(QStringLiteral("Excel Dosyası"));
  exportXlsAction_ = exportMenu_->addAction(QStringLiteral("XLS Dosyası"));
  // Both entries run the export; they differ in what the save dialog offers.
  connect(exportExcelAction_, &QAction::triggered, this,
          [this] { ExportDetailList(DetailExportEntry::kExcelFile); });
  connect(exportXlsAction_, &QAction::triggered, this,
          [this] { ExportDetailList(DetailExportEntry::kXlsFile); });
  QTableView* detail = detailGrid_->view();
  // With the custom policy the view reports right-clicks in viewport coordinates, which
  // mapToGlobal turns into a screen position for the menu.
  detail->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(detail, &QWidget::customContextMenuRequested, this, [this, detail](const QPoint& at) {
    exportMenu_->popup(detail->viewport()->mapToGlobal(at));
  });

  // The legends are shown or hidden again at each page change.
  connect(pages_, &QTabWidget::currentChanged, this, &MainWindow::ShowLegendsForPage);
}

void MainWindow::BuildCommandPanel() {
  commandPanel_ = MakePanel(this);
  // The bottom panel starts at 741 − 36 = 705 units.
  commandPanel_->setGeometry(S(0, kClientHeight - kBottomHeight, kClientWidth, kBottomHeight));
  clearButton_ = MakeButton(QStringLiteral("Temizle"), commandPanel_);
  clearButton_->setGeometry(S(16, 5, 75, 25));
  invoiceButton_ = MakeButton(QStringLiteral("Fatura Oluştur"), commandPanel_);
  invoiceButton_->setGeometry(S(847, 6, 97, 25));
  closeButton_ = MakeButton(QStringLiteral("Çıkış"), commandPanel_);
  closeButton_->setGeometry(S(948, 6, 75, 25));
  connect(clearButton_, &QPushButton::clicked, this, &MainWindow::Clear);
  connect(invoiceButton_, &QPushButton::clicked, this, &MainWindow::ShowInvoice);
  // Goes through closeEvent like the title bar's close box; during a run the button is disabled
  // anyway.
  connect(closeButton_, &QPushButton::clicked, this, &QWidget::close);
}

void MainWindow::SetTabOrder() {
  // Top to bottom and left to right, as the user reads the window.
  QWidget* chain[] = {registryNumberEdit_,
                      dataSetButton_,
                      priceCutListBox_->edit(),
                      priceCutListBox_->ellipsis(),
                      kkiListBox_->edit(),
                      kkiListBox_->ellipsis(),
                      warehouseEdit_,
                      calculateButton_,
                      pages_->tabBar(),
                      priceCutGrid_->view(),
                      kkiGrid_->view(),
                      bothCausesGrid_->view(),
                      detailGrid_->view(),
                      warehousesGrid_->view(),
                      warehouseFilesButton_,
                      clearButton_,
                      invoiceButton_,
                      closeButton_};
  // Links each control to the next: 18 controls give 17 setTabOrder calls.
  for (std::size_t i = 0; i + 1 < std::size(chain); ++i) setTabOrder(chain[i], chain[i + 1]);
  // Tab leaves a grid for the next control instead of going from cell to cell.
  for (LossGrid* grid : {priceCutGrid_, kkiGrid_, bothCausesGrid_, detailGrid_, warehousesGrid_}) {
    grid->view()->setTabKeyNavigation(false);
  }
  // Enter presses the focused button.
  auto* enter = new EnterPressesButton(this);
  for (QAbstractButton* button : std::initializer_list<QAbstractButton*>{
           dataSetButton_, priceCutListBox_->ellipsis(), kkiListBox_->ellipsis(), calculateButton_,
           warehouseFilesButton_, clearButton_, invoiceButton_, closeButton_}) {
    // Only the buttons listed here respond to Enter.
    enter->Watch(button);
  }
  // Ctrl+Tab and Ctrl+Shift+Tab turn the pages from anywhere in the window.
  const auto turnPage = [this](int step) {
    const int count = pages_->count();
    // Adding count keeps the left operand non-negative before the modulo. For example, with 3
    // pages, stepping back from page 0 gives (0 − 1 + 3) % 3 = 2.
    if (count > 0) pages_->setCurrentIndex((pages_->currentIndex() + step + count) % count);
  };
  auto* next = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Tab), this);
  connect(next, &QShortcut::activated, this, [turnPage] { turnPage(1); });
  // Shift+Tab can arrive as Key_Backtab or as Key_Tab with Shift, so both sequences are bound to
  // turn back.
  auto* previous = new QShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab), this);
  connect(previous, &QShortcut::activated, this, [turnPage] { turnPage(-1); });
  auto* previousNoShift = new QShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Tab), this);
  connect(previousNoShift, &QShortcut::activated, this, [turnPage] { turnPage(-1); });
}

}  // namespace tolvar
