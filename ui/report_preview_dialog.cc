#include "ui/report_preview_dialog.h"

#include <QAction>
#include <QApplication>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QIcon>
#include <QImage>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QPageSetupDialog>
#include <QPainter>
#include <QPixmap>
#include <QPrintDialog>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <QSpinBox>
#include <QSplitter>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

#include "output/prepared_report_file.h"
#include "output/qt_path.h"
#include "output/report_renderer.h"
#include "ui/report_page_view.h"

namespace tolvar {
namespace {

constexpr double kMinZoom = 0.25;
constexpr double kMaxZoom = 4.0;
constexpr int kThumbnailWidth = 110;

QPageLayout PaperLayout(const PreparedReport& report) {
  return QPageLayout(QPageSize(report.pageSize, QPageSize::Millimeter, QString(),
                               QPageSize::ExactMatch),
                     report.pageSize.width() > report.pageSize.height() ? QPageLayout::Landscape
                                                                         : QPageLayout::Portrait,
                     QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
}

}  // namespace

ReportPreviewDialog::ReportPreviewDialog(PreparedReport report,
                                         std::vector<ReportExportEntry> exports, QWidget* parent)
    : QDialog(parent),
      report_(std::move(report)),
      exports_(std::move(exports)),
      printer_(std::make_unique<QPrinter>(QPrinter::HighResolution)) {
  setWindowTitle(QStringLiteral("Önizleme"));
  setWindowFlags(windowFlags() | Qt::WindowMinMaxButtonsHint);
  setModal(true);
  printer_->setFullPage(true);
  printer_->setPageLayout(PaperLayout(report_));

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  toolBar_ = new QToolBar(this);
  toolBar_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  layout->addWidget(toolBar_);

  findBar_ = new QWidget(this);
  auto* findLayout = new QHBoxLayout(findBar_);
  findLayout->setContentsMargins(6, 3, 6, 3);
  findLayout->addWidget(new QLabel(QStringLiteral("Bul:"), findBar_));
  findText_ = new QLineEdit(findBar_);
  findText_->setPlaceholderText(QStringLiteral("Aranacak metin"));
  findLayout->addWidget(findText_, 1);
  auto* findPreviousButton = new QPushButton(QStringLiteral("Önceki"), findBar_);
  auto* findNextButton = new QPushButton(QStringLiteral("Sonraki"), findBar_);
  findLayout->addWidget(findPreviousButton);
  findLayout->addWidget(findNextButton);
  findStatus_ = new QLabel(findBar_);
  findLayout->addWidget(findStatus_);
  auto* findClose = new QToolButton(findBar_);
  findClose->setText(QStringLiteral("Kapat"));
  findLayout->addWidget(findClose);
  findBar_->hide();
  layout->addWidget(findBar_);
  connect(findText_, &QLineEdit::returnPressed, this, [this] {
    if (!hits_.empty() && findText_->text() == lastSearch_) {
      findNext();
    } else {
      find(findText_->text());
    }
  });
  connect(findNextButton, &QPushButton::clicked, this, [this] {
    if (findText_->text() != lastSearch_) {
      find(findText_->text());
    } else {
      findNext();
    }
  });
  connect(findPreviousButton, &QPushButton::clicked, this, [this] {
    if (findText_->text() != lastSearch_) {
      find(findText_->text());
    } else {
      findPrevious();
    }
  });
  connect(findClose, &QToolButton::clicked, this, [this] {
    findBar_->hide();
    find(QString());
  });

  auto* splitter = new QSplitter(this);
  thumbnails_ = new QListWidget(splitter);
  thumbnails_->setViewMode(QListView::IconMode);
  thumbnails_->setFlow(QListView::TopToBottom);
  thumbnails_->setWrapping(false);
  thumbnails_->setMovement(QListView::Static);
  thumbnails_->setResizeMode(QListView::Adjust);
  thumbnails_->setIconSize(QSize(kThumbnailWidth, kThumbnailWidth * 297 / 220));
  thumbnails_->setFixedWidth(kThumbnailWidth + 40);
  thumbnails_->hide();
  connect(thumbnails_, &QListWidget::currentRowChanged, this, [this](int row) {
    if (row >= 0 && row != page_) showPage(row);
  });
  scrollArea_ = new QScrollArea(splitter);
  scrollArea_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  scrollArea_->setBackgroundRole(QPalette::Dark);
  pageView_ = new ReportPageView;
  scrollArea_->setWidget(pageView_);
  splitter->addWidget(thumbnails_);
  splitter->addWidget(scrollArea_);
  splitter->setStretchFactor(1, 1);
  layout->addWidget(splitter, 1);

  buildToolBar();
  buildShortcuts();
  reportChanged();
  resize(900, 700);
}

ReportPreviewDialog::~ReportPreviewDialog() = default;

void ReportPreviewDialog::buildToolBar() {
  QStyle* s = style();
  auto add = [this](const QIcon& icon, const QString& text, auto slot,
                    const QKeySequence& key = QKeySequence()) {
    QAction* action = toolBar_->addAction(icon, text);
    action->setToolTip(key.isEmpty() ? text
                                     : text + QStringLiteral(" (") +
                                           key.toString(QKeySequence::NativeText) + u')');
    connect(action, &QAction::triggered, this, slot);
    return action;
  };
  add(s->standardIcon(QStyle::SP_DialogApplyButton), QStringLiteral("Yazdır"),
      [this] { print(); }, QKeySequence(Qt::CTRL | Qt::Key_P));
  add(s->standardIcon(QStyle::SP_DialogOpenButton), QStringLiteral("Aç"), [this] { openFromFile(); });
  add(s->standardIcon(QStyle::SP_DialogSaveButton), QStringLiteral("Kaydet"), [this] { save(); });

  exportMenu_ = new QMenu(QStringLiteral("Dışa aktar"), this);
  auto* exportButton = new QToolButton(toolBar_);
  exportButton->setText(QStringLiteral("Dışa aktar"));
  exportButton->setIcon(s->standardIcon(QStyle::SP_DriveFDIcon));
  exportButton->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  exportButton->setMenu(exportMenu_);
  exportButton->setPopupMode(QToolButton::InstantPopup);
  toolBar_->addWidget(exportButton);
  for (const ReportExportEntry& entry : exports_) {
    const auto run = entry.run;
    QAction* action = exportMenu_->addAction(entry.menuText);
    connect(action, &QAction::triggered, this, [this, run] { run(this, report_); });
    if (entry.quickButton) {
      QString quick = entry.menuText;
      quick.remove(QStringLiteral("..."));
      QAction* button = toolBar_->addAction(quick.section(u' ', 0, 0));
      button->setToolTip(entry.menuText);
      connect(button, &QAction::triggered, this, [this, run] { run(this, report_); });
    }
  }
  toolBar_->addSeparator();

  add(s->standardIcon(QStyle::SP_ArrowUp), QStringLiteral("Yakınlaştır"), [this] { zoomIn(); });
  add(s->standardIcon(QStyle::SP_ArrowDown), QStringLiteral("Uzaklaştır"), [this] { zoomOut(); });
  zoomLabel_ = new QLabel(toolBar_);
  zoomLabel_->setMinimumWidth(48);
  zoomLabel_->setAlignment(Qt::AlignCenter);
  toolBar_->addWidget(zoomLabel_);
  add(QIcon(), QStringLiteral("Sayfa genişliği"), [this] { fitWidth(); });
  add(QIcon(), QStringLiteral("Tüm sayfa"), [this] { fitPage(); });
  fullScreen_ = add(s->standardIcon(QStyle::SP_TitleBarMaxButton), QStringLiteral("Tam ekran"),
                    [this] { toggleFullScreen(); });
  fullScreen_->setCheckable(true);
  add(s->standardIcon(QStyle::SP_FileDialogContentsView), QStringLiteral("Bul"),
      [this] { showFindBar(); }, QKeySequence(Qt::CTRL | Qt::Key_F));
  QAction* thumbnails = add(s->standardIcon(QStyle::SP_FileDialogListView),
                            QStringLiteral("Küçük resimler"), [] {});
  thumbnails->setCheckable(true);
  connect(thumbnails, &QAction::toggled, thumbnails_, &QWidget::setVisible);
  add(s->standardIcon(QStyle::SP_FileDialogDetailedView), QStringLiteral("Sayfa ayarları"),
      [this] { pageSetup(); });
  toolBar_->addSeparator();

  add(s->standardIcon(QStyle::SP_MediaSkipBackward), QStringLiteral("İlk sayfa"),
      [this] { firstPage(); }, QKeySequence(Qt::Key_Home));
  add(s->standardIcon(QStyle::SP_MediaSeekBackward), QStringLiteral("Önceki sayfa"),
      [this] { previousPage(); }, QKeySequence(Qt::Key_PageUp));
  pageNumber_ = new QSpinBox(toolBar_);
  pageNumber_->setKeyboardTracking(false);
  toolBar_->addWidget(pageNumber_);
  pageTotal_ = new QLabel(toolBar_);
  toolBar_->addWidget(pageTotal_);
  connect(pageNumber_, &QSpinBox::valueChanged, this, [this](int value) { showPage(value - 1); });
  add(s->standardIcon(QStyle::SP_MediaSeekForward), QStringLiteral("Sonraki sayfa"),
      [this] { nextPage(); }, QKeySequence(Qt::Key_PageDown));
  add(s->standardIcon(QStyle::SP_MediaSkipForward), QStringLiteral("Son sayfa"),
      [this] { lastPage(); }, QKeySequence(Qt::Key_End));
  toolBar_->addSeparator();
  add(s->standardIcon(QStyle::SP_DialogCloseButton), QStringLiteral("Kapat"), [this] { reject(); });
}

void ReportPreviewDialog::buildShortcuts() {
  auto bind = [this](const QKeySequence& key, auto slot) {
    auto* shortcut = new QShortcut(key, this);
    connect(shortcut, &QShortcut::activated, this, slot);
  };
  bind(QKeySequence(Qt::Key_PageDown), [this] { nextPage(); });
  bind(QKeySequence(Qt::Key_PageUp), [this] { previousPage(); });
  bind(QKeySequence(Qt::Key_Home), [this] { firstPage(); });
  bind(QKeySequence(Qt::Key_End), [this] { lastPage(); });
  bind(QKeySequence(Qt::CTRL | Qt::Key_P), [this] { print(); });
  bind(QKeySequence(Qt::CTRL | Qt::Key_F), [this] { showFindBar(); });
  // Esc closes the dialog (QDialog's own key handling).
}

void ReportPreviewDialog::reportChanged() {
  page_ = 0;
  hits_.clear();
  hit_ = -1;
  lastSearch_.clear();
  pageNumber_->blockSignals(true);
  pageNumber_->setRange(1, std::max(1, pageCount()));
  pageNumber_->blockSignals(false);
  pageTotal_->setText(QStringLiteral(" / %1 ").arg(pageCount()));
  printer_->setPageLayout(PaperLayout(report_));
  updateThumbnails();
  updateZoomLabel();
  updatePage();
}

void ReportPreviewDialog::updateThumbnails() {
  thumbnails_->blockSignals(true);
  thumbnails_->clear();
  const QSize size(kThumbnailWidth, static_cast<int>(kThumbnailWidth * report_.pageSize.height() /
                                                     report_.pageSize.width()));
  for (int i = 0; i < pageCount(); ++i) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
      QPainter painter(&image);
      PaintReportPage(painter, report_.pages[static_cast<std::size_t>(i)], report_.pageSize,
                      QRectF(QPointF(0, 0), QSizeF(size)));
      painter.setPen(Qt::gray);
      painter.drawRect(image.rect().adjusted(0, 0, -1, -1));
    }
    thumbnails_->addItem(new QListWidgetItem(QIcon(QPixmap::fromImage(image)),
                                             QString::number(i + 1)));
  }
  thumbnails_->setCurrentRow(page_);
  thumbnails_->blockSignals(false);
}

void ReportPreviewDialog::showPage(int page) {
  if (pageCount() == 0) return;
  page = std::clamp(page, 0, pageCount() - 1);
  const bool changed = page != page_;
  page_ = page;
  updatePage();
  if (changed) {
    scrollArea_->verticalScrollBar()->setValue(0);
  }
}

void ReportPreviewDialog::updatePage() {
  if (pageCount() == 0) {
    pageView_->setPage(nullptr, report_.pageSize);
    return;
  }
  pageView_->setPage(&report_.pages[static_cast<std::size_t>(page_)], report_.pageSize);
  pageView_->setZoom(zoom_);
  std::vector<int> highlighted;
  int current = -1;
  for (std::size_t i = 0; i < hits_.size(); ++i) {
    if (hits_[i].page != page_) continue;
    highlighted.push_back(hits_[i].text);
    if (static_cast<int>(i) == hit_) current = hits_[i].text;
  }
  pageView_->setHighlights(std::move(highlighted), current);
  pageNumber_->blockSignals(true);
  pageNumber_->setValue(page_ + 1);
  pageNumber_->blockSignals(false);
  thumbnails_->blockSignals(true);
  thumbnails_->setCurrentRow(page_);
  thumbnails_->blockSignals(false);
}

void ReportPreviewDialog::setZoom(double zoom) {
  zoom_ = std::clamp(zoom, kMinZoom, kMaxZoom);
  pageView_->setZoom(zoom_);
  updateZoomLabel();
}

void ReportPreviewDialog::zoomIn() { setZoom(std::round(zoom_ * 4 + 1) / 4); }

void ReportPreviewDialog::zoomOut() { setZoom(std::round(zoom_ * 4 - 1) / 4); }

void ReportPreviewDialog::fitWidth() {
  const double available = scrollArea_->viewport()->width() - 24 -
                           scrollArea_->verticalScrollBar()->sizeHint().width();
  setZoom(available / (report_.pageSize.width() * pageView_->pixelsPerMillimetre()));
}

void ReportPreviewDialog::fitPage() {
  const double scale = pageView_->pixelsPerMillimetre();
  const double byWidth = (scrollArea_->viewport()->width() - 24) / (report_.pageSize.width() * scale);
  const double byHeight =
      (scrollArea_->viewport()->height() - 24) / (report_.pageSize.height() * scale);
  setZoom(std::min(byWidth, byHeight));
}

void ReportPreviewDialog::updateZoomLabel() {
  zoomLabel_->setText(QStringLiteral("%%1").arg(std::lround(zoom_ * 100)));
}

void ReportPreviewDialog::toggleFullScreen() {
  if (isFullScreen()) {
    showMaximized();
    fullScreen_->setChecked(false);
  } else {
    showFullScreen();
    fullScreen_->setChecked(true);
  }
}

void ReportPreviewDialog::showFindBar() {
  findBar_->show();
  findText_->setFocus();
  findText_->selectAll();
}

int ReportPreviewDialog::find(const QString& text) {
  hits_.clear();
  hit_ = -1;
  lastSearch_ = text;
  if (!text.isEmpty()) {
    for (int page = 0; page < pageCount(); ++page) {
      const auto& texts = report_.pages[static_cast<std::size_t>(page)].texts;
      for (int i = 0; i < static_cast<int>(texts.size()); ++i) {
        // Lines broken by the layout read as one text.
        QString shown = texts[static_cast<std::size_t>(i)].text;
        shown.replace(u'\n', u' ');
        if (shown.contains(text, Qt::CaseInsensitive)) hits_.push_back(Hit{page, i});
      }
    }
  }
  if (text.isEmpty()) {
    findStatus_->clear();
  } else if (hits_.empty()) {
    findStatus_->setText(QStringLiteral("Bulunamadı"));
  }
  if (!hits_.empty()) {
    goToHit(0);
  } else {
    updatePage();
  }
  return static_cast<int>(hits_.size());
}

void ReportPreviewDialog::findNext() {
  if (hits_.empty()) return;
  goToHit((hit_ + 1) % static_cast<int>(hits_.size()));
}

void ReportPreviewDialog::findPrevious() {
  if (hits_.empty()) return;
  const int count = static_cast<int>(hits_.size());
  goToHit((hit_ - 1 + count) % count);
}

void ReportPreviewDialog::goToHit(int hit) {
  hit_ = hit;
  findStatus_->setText(QStringLiteral("%1 / %2").arg(hit + 1).arg(hits_.size()));
  const Hit& where = hits_[static_cast<std::size_t>(hit)];
  page_ = where.page;
  updatePage();
  const QRectF box = report_.pages[static_cast<std::size_t>(page_)]
                         .texts[static_cast<std::size_t>(where.text)]
                         .box;
  const double scale = pageView_->pixelsPerMillimetre() * zoom_;
  scrollArea_->ensureVisible(static_cast<int>(box.center().x() * scale),
                             static_cast<int>(box.center().y() * scale), 50, 80);
}

bool ReportPreviewDialog::printTo(QPrinter& printer) {
  printer.setFullPage(true);
  QPainter painter;
  if (!painter.begin(&printer)) return false;
  int from = printer.fromPage();
  int to = printer.toPage();
  if (from <= 0 || to <= 0) {
    from = 1;
    to = pageCount();
  }
  from = std::max(from, 1);
  to = std::min(to, pageCount());
  const double pixelsPerMillimetre = printer.resolution() / 25.4;
  const QRectF paper(QPointF(0, 0), report_.pageSize * pixelsPerMillimetre);
  for (int page = from; page <= to; ++page) {
    if (page > from) printer.newPage();
    PaintReportPage(painter, report_.pages[static_cast<std::size_t>(page - 1)], report_.pageSize,
                    paper);
  }
  return painter.end();
}

void ReportPreviewDialog::print() {
  QPrintDialog dialog(printer_.get(), this);
  dialog.setWindowTitle(QStringLiteral("Yazdır"));
  dialog.setMinMax(1, std::max(1, pageCount()));
  if (dialog.exec() != QDialog::Accepted) return;
  if (!printTo(*printer_)) {
    QMessageBox::critical(this, QStringLiteral("Yazdırma hatası"),
                          QStringLiteral("Yazıcı başlatılamadı: %1").arg(printer_->printerName()));
  }
}

void ReportPreviewDialog::pageSetup() {
  QPageSetupDialog dialog(printer_.get(), this);
  dialog.setWindowTitle(QStringLiteral("Sayfa ayarları"));
  dialog.exec();
}

void ReportPreviewDialog::savePreparedReport(const std::filesystem::path& path) const {
  SavePreparedReport(report_, path);
}

void ReportPreviewDialog::openPreparedReport(const std::filesystem::path& path) {
  report_ = OpenPreparedReport(path);
  reportChanged();
}

void ReportPreviewDialog::save() {
  const QString suffix = PreparedReportFileSuffix();
  QString file = QFileDialog::getSaveFileName(
      this, QStringLiteral("Hazırlanmış raporu kaydet"), QStringLiteral("rapor.") + suffix,
      QStringLiteral("Hazırlanmış rapor (*.%1)").arg(suffix));
  if (file.isEmpty()) return;
  if (!file.endsWith(u'.' + suffix, Qt::CaseInsensitive)) file += u'.' + suffix;
  try {
    savePreparedReport(QStringToPath(file));
  } catch (const PreparedReportFileError& e) {
    QMessageBox::critical(this, QStringLiteral("Kaydetme hatası"), e.displayText());
  }
}

void ReportPreviewDialog::openFromFile() {
  const QString file = QFileDialog::getOpenFileName(
      this, QStringLiteral("Hazırlanmış rapor aç"), QString(),
      QStringLiteral("Hazırlanmış rapor (*.%1);;Tüm dosyalar (*)").arg(PreparedReportFileSuffix()));
  if (file.isEmpty()) return;
  try {
    openPreparedReport(QStringToPath(file));
  } catch (const PreparedReportFileError& e) {
    QMessageBox::critical(this, QStringLiteral("Açma hatası"), e.displayText());
  }
}

}  // namespace tolvar
