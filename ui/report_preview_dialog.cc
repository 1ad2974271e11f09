/*
 * Shows a prepared report in a modal, maximised dialog with a tool bar, a hidden find bar, an
 * optional thumbnail list and a scroll area holding one ReportPageView. The dialog owns its copy
 * of the report. ReportChanged resets the page, the find state, the page counter, the paper layout
 * and the thumbnails whenever the report is replaced. UpdatePage pushes page_, zoom_ and the hits
 * on the current page into the view, and keeps the spin box and thumbnail list in step with their
 * signals blocked. Find collects hits as page and text-index pairs, and GoToHit moves to a hit's
 * page and scrolls the hit into view.
 */
#include "ui/report_preview_dialog.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDoubleSpinBox>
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
#include <QPainterPath>
#include <QPixmap>
#include <QPolygonF>
#include <QPrintDialog>
#include <QPushButton>
#include <QScreen>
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

#include "output/report/prepared_report_file.h"
#include "output/qt_path.h"
#include "output/unicode_text.h"
#include "output/report/report_renderer.h"
#include "ui/error_report.h"
#include "ui/preview_glyphs.h"
#include "ui/report_page_view.h"

namespace tolvar {
namespace {

// Zoom bounds for setZoom, from a quarter of the paper's real size up to four times it.
constexpr double kMinZoom = 0.25;
constexpr double kMaxZoom = 4.0;
// Thumbnail width in pixels; UpdateThumbnails derives the height from the report's page
// proportions.
constexpr int kThumbnailWidth = 110;

// An exact-size layout with zero margins, landscape when the page is wider than tall: 297 by 210
// mm is landscape.
QPageLayout PaperLayout(const PreparedReport& report) {
  return QPageLayout(QPageSize(report.pageSize, QPageSize::Millimeter, QString(),
                               QPageSize::ExactMatch),
                     report.pageSize.width() > report.pageSize.height() ? QPageLayout::Landscape
                                                                         : QPageLayout::Portrait,
                     QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
}

}  // namespace

// BuildToolBar creates pageNumber_, pageTotal_ and zoomLabel_, which ReportChanged then uses, so
// these calls must stay in their order after the widgets are built.
ReportPreviewDialog::ReportPreviewDialog(PreparedReport report,
                                         std::vector<ReportExportEntry> exports, QWidget* parent)
    : QDialog(parent),
      report_(std::move(report)),
      exports_(std::move(exports)),
      printer_(std::make_unique<QPrinter>(QPrinter::HighResolution)) {
  setWindowTitle(QStringLiteral("Önizleme"));
  setWindowFlags(windowFlags() | Qt::WindowMinMaxButtonsHint);
  setModal(true);
  // Full page puts the printer's origin at the paper's corner, matching the zero margins of
  // PaperLayout.
  printer_->setFullPage(true);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  toolBar_ = new QToolBar(this);
  toolBar_->setToolButtonStyle(Qt::ToolButtonIconOnly);
  toolBar_->setIconSize(QSize(20, 20));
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
  // Enter steps to the next hit when the text is unchanged and there were hits; otherwise it
  // searches afresh.
  connect(findText_, &QLineEdit::returnPressed, this, [this] {
    if (!hits_.empty() && findText_->text() == lastSearch_) {
      FindNext();
    } else {
      Find(findText_->text());
    }
  });
  // Both buttons search anew when the text differs from the last search, so editing the text and
  // pressing Önceki starts at the first hit instead of stepping back.
  connect(findNextButton, &QPushButton::clicked, this, [this] {
    if (findText_->text() != lastSearch_) {
      Find(findText_->text());
    } else {
      FindNext();
    }
  });
  connect(findPreviousButton, &QPushButton::clicked, this, [this] {
    if (findText_->text() != lastSearch_) {
      Find(findText_->text());
    } else {
      FindPrevious();
    }
  });
  // Closing the bar runs an empty search, which clears the hits, their highlights and the status
  // text.
  connect(findClose, &QToolButton::clicked, this, [this] {
    findBar_->hide();
    Find(QString());
  });

  auto* splitter = new QSplitter(this);
  thumbnails_ = new QListWidget(splitter);
  thumbnails_->setViewMode(QListView::IconMode);
  thumbnails_->setFlow(QListView::TopToBottom);
  thumbnails_->setWrapping(false);
  thumbnails_->setMovement(QListView::Static);
  thumbnails_->setResizeMode(QListView::Adjust);
  thumbnails_->setIconSize(QSize(kThumbnailWidth, kThumbnailWidth * 297 / 220));
  // The list is fixed at the thumbnail width plus 40 pixels.
  thumbnails_->setFixedWidth(kThumbnailWidth + 40);
  thumbnails_->hide();
  // Only changes made by the user arrive here; code that sets the row blocks the list's signals.
  connect(thumbnails_, &QListWidget::currentRowChanged, this, [this](int row) {
    if (row >= 0 && row != page_) ShowPage(row);
  });
  scrollArea_ = new QScrollArea(splitter);
  scrollArea_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  scrollArea_->setBackgroundRole(QPalette::Dark);
  // Made without a parent: setWidget hands the view to the scroll area, which owns it.
  pageView_ = new ReportPageView;
  scrollArea_->setWidget(pageView_);
  splitter->addWidget(thumbnails_);
  splitter->addWidget(scrollArea_);
  // Extra width goes to the scroll area, not to the thumbnails.
  splitter->setStretchFactor(1, 1);
  layout->addWidget(splitter, 1);

  BuildToolBar();
  BuildShortcuts();
  // Fills the page controls, the thumbnails and the page view for the report just taken.
  ReportChanged();
  // The preview opens maximised. Where no window manager maximises it, it still covers the
  // screen's work area.
  const QScreen* screen = parent != nullptr ? parent->screen() : QGuiApplication::primaryScreen();
  if (screen != nullptr) setGeometry(screen->availableGeometry());
  setWindowState(windowState() | Qt::WindowMaximized);
}

ReportPreviewDialog::~ReportPreviewDialog() = default;

void ReportPreviewDialog::BuildToolBar() {
  // Icons with their full names as tool tips, text only on the buttons used most, so that the
  // whole bar fits a 1024 pixel wide screen.
  QStyle* s = style();
  // add makes an action with its name as text and, when a key is given, the key in the tool tip,
  // such as "Yazdır (Ctrl+P)"; the key is only shown there, and BuildShortcuts binds it.
  auto add = [this](const QIcon& icon, const QString& text, auto slot,
                    const QKeySequence& key = QKeySequence()) {
    QAction* action = toolBar_->addAction(icon, text);
    action->setToolTip(key.isEmpty() ? text
                                     : text + QStringLiteral(" (") +
                                           key.toString(QKeySequence::NativeText) + u')');
    connect(action, &QAction::triggered, this, slot);
    return action;
  };
  // withText changes the style of a single button, since the bar itself shows icons only.
  auto withText = [this](QAction* action, Qt::ToolButtonStyle buttonStyle) {
    if (auto* button = qobject_cast<QToolButton*>(toolBar_->widgetForAction(action))) {
      button->setToolButtonStyle(buttonStyle);
    }
  };
  // The glyphs are drawn in the colours of this palette, taken once while the bar is built.
  const QPalette colours = palette();

  QAction* print = add(
      GlyphIcon(Glyph::kPrint, colours), QStringLiteral("Yazdır"), [this] { this->Print(); },
      QKeySequence(Qt::CTRL | Qt::Key_P));
  withText(print, Qt::ToolButtonTextBesideIcon);
  add(GlyphIcon(Glyph::kPageSetup, colours), QStringLiteral("Sayfa ayarları"),
      [this] { PageSetup(); });
  toolBar_->addSeparator();

  add(s->standardIcon(QStyle::SP_DialogOpenButton), QStringLiteral("Hazırlanmış rapor aç"),
      [this] { OpenFromFile(); });
  add(s->standardIcon(QStyle::SP_DialogSaveButton), QStringLiteral("Hazırlanmış raporu kaydet"),
      [this] { Save(); });
  exportMenu_ = new QMenu(QStringLiteral("Dışa aktar"), this);
  exportButton_ = new QToolButton(toolBar_);
  exportButton_->setText(QStringLiteral("Dışa aktar"));
  exportButton_->setToolTip(QStringLiteral("Dışa aktar: dosya biçimleri ve e-posta"));
  exportButton_->setIcon(GlyphIcon(Glyph::kExport, colours));
  exportButton_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  exportButton_->setMenu(exportMenu_);
  // The arrow stands apart, as wide as the style draws it; the whole button opens the menu.
  exportButton_->setPopupMode(QToolButton::MenuButtonPopup);
  // With MenuButtonPopup alone, only the arrow opens the menu; this connection makes the button's
  // body open it too.
  connect(exportButton_, &QToolButton::clicked, exportButton_, &QToolButton::showMenu);
  toolBar_->addWidget(exportButton_);
  for (const ReportExportEntry& entry : exports_) {
    // The entry's function is copied into each connection; every call gets the dialog as parent
    // and the current report_, which may have been reopened from a file since the bar was built.
    const auto run = entry.run;
    QAction* action = exportMenu_->addAction(entry.menuText);
    connect(action, &QAction::triggered, this, [this, run] { run(this, report_); });
    if (entry.quickButton) {
      // The quick button shows the first word of the menu text without the dots, so "PDF
      // dosyası..." becomes "PDF".
      QString quick = entry.menuText;
      quick.remove(QStringLiteral("..."));
      QAction* button = toolBar_->addAction(quick.section(u' ', 0, 0));
      button->setToolTip(entry.menuText);
      connect(button, &QAction::triggered, this, [this, run] { run(this, report_); });
      withText(button, Qt::ToolButtonTextOnly);
    }
  }
  toolBar_->addSeparator();

  add(GlyphIcon(Glyph::kZoomOut, colours), QStringLiteral("Uzaklaştır"), [this] { ZoomOut(); });
  zoomLabel_ = new QLabel(toolBar_);
  zoomLabel_->setToolTip(QStringLiteral("Büyütme"));
  // Wide enough for "%400", the label at the maximum zoom, so the bar does not shift as the zoom
  // changes.
  zoomLabel_->setMinimumWidth(zoomLabel_->fontMetrics().horizontalAdvance(QStringLiteral("%400")) +
                              8);
  zoomLabel_->setAlignment(Qt::AlignCenter);
  toolBar_->addWidget(zoomLabel_);
  add(GlyphIcon(Glyph::kZoomIn, colours), QStringLiteral("Yakınlaştır"), [this] { ZoomIn(); });
  add(GlyphIcon(Glyph::kFitWidth, colours), QStringLiteral("Sayfa genişliği"),
      [this] { FitWidth(); });
  add(GlyphIcon(Glyph::kFitPage, colours), QStringLiteral("Tüm sayfa"), [this] { FitPage(); });
  toolBar_->addSeparator();

  // Its triggered handler does nothing; the toggled connection below shows and hides the list.
  QAction* thumbnails =
      add(s->standardIcon(QStyle::SP_FileDialogListView), QStringLiteral("Küçük resimler"), [] {});
  thumbnails->setCheckable(true);
  connect(thumbnails, &QAction::toggled, this, [this](bool shown) {
    thumbnails_->setVisible(shown);
    // The list keeps its own width; the page takes the rest.
    if (auto* splitter = qobject_cast<QSplitter*>(thumbnails_->parentWidget()); shown && splitter) {
      splitter->setSizes({thumbnails_->width(), splitter->width() - thumbnails_->width()});
    }
  });
  // fullScreen_ is kept so that ToggleFullScreen can set its check mark.
  fullScreen_ = add(s->standardIcon(QStyle::SP_TitleBarMaxButton), QStringLiteral("Tam ekran"),
                    [this] { ToggleFullScreen(); });
  fullScreen_->setCheckable(true);
  add(
      s->standardIcon(QStyle::SP_FileDialogContentsView), QStringLiteral("Bul"),
      [this] { ShowFindBar(); }, QKeySequence(Qt::CTRL | Qt::Key_F));
  toolBar_->addSeparator();

  add(s->standardIcon(QStyle::SP_MediaSkipBackward), QStringLiteral("İlk sayfa"),
      [this] { FirstPage(); }, QKeySequence(Qt::Key_Home));
  add(s->standardIcon(QStyle::SP_MediaSeekBackward), QStringLiteral("Önceki sayfa"),
      [this] { PreviousPage(); }, QKeySequence(Qt::Key_PageUp));
  pageNumber_ = new QSpinBox(toolBar_);
  // Without keyboard tracking the page changes when typing ends, not at every digit.
  pageNumber_->setKeyboardTracking(false);
  pageNumber_->setToolTip(QStringLiteral("Sayfa"));
  toolBar_->addWidget(pageNumber_);
  pageTotal_ = new QLabel(toolBar_);
  toolBar_->addWidget(pageTotal_);
  // The spin box counts from 1 and pages from 0.
  connect(pageNumber_, &QSpinBox::valueChanged, this, [this](int value) { ShowPage(value - 1); });
  add(s->standardIcon(QStyle::SP_MediaSeekForward), QStringLiteral("Sonraki sayfa"),
      [this] { NextPage(); }, QKeySequence(Qt::Key_PageDown));
  add(s->standardIcon(QStyle::SP_MediaSkipForward), QStringLiteral("Son sayfa"),
      [this] { LastPage(); }, QKeySequence(Qt::Key_End));

  // Kapat at the far end.
  auto* gap = new QWidget(toolBar_);
  gap->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
  toolBar_->addWidget(gap);
  QAction* close = add(
      s->standardIcon(QStyle::SP_DialogCloseButton), QStringLiteral("Kapat"), [this] { reject(); },
      QKeySequence(Qt::Key_Escape));
  withText(close, Qt::ToolButtonTextBesideIcon);
}

// Binds, as QShortcut objects owned by the dialog, the keys that the tool bar's tool tips name.
void ReportPreviewDialog::BuildShortcuts() {
  auto bind = [this](const QKeySequence& key, auto slot) {
    auto* shortcut = new QShortcut(key, this);
    connect(shortcut, &QShortcut::activated, this, slot);
  };
  bind(QKeySequence(Qt::Key_PageDown), [this] { NextPage(); });
  bind(QKeySequence(Qt::Key_PageUp), [this] { PreviousPage(); });
  bind(QKeySequence(Qt::Key_Home), [this] { FirstPage(); });
  bind(QKeySequence(Qt::Key_End), [this] { LastPage(); });
  bind(QKeySequence(Qt::CTRL | Qt::Key_P), [this] { Print(); });
  bind(QKeySequence(Qt::CTRL | Qt::Key_F), [this] { ShowFindBar(); });
  // Esc closes the dialog (QDialog's own key handling).
}

// Starts at the first page and drops any search, because hits index the texts of the previous
// report.
void ReportPreviewDialog::ReportChanged() {
  page_ = 0;
  hits_.clear();
  hit_ = -1;
  lastSearch_.clear();
  // Signals are blocked so that changing the range does not fire valueChanged and call ShowPage
  // halfway through the reset.
  pageNumber_->blockSignals(true);
  // An empty report still gets the range 1 to 1, while the label shows " / 0 ".
  pageNumber_->setRange(1, std::max(1, pageCount()));
  pageNumber_->blockSignals(false);
  pageTotal_->setText(QStringLiteral(" / %1 ").arg(pageCount()));
  paper_ = PaperLayout(report_);
  // The printer takes the report's paper, so printing uses the same page size as the preview.
  printer_->setPageLayout(paper_);
  UpdateThumbnails();
  UpdateZoomLabel();
  UpdatePage();
}

void ReportPreviewDialog::UpdateThumbnails() {
  thumbnails_->blockSignals(true);
  thumbnails_->clear();
  // The height keeps the page's proportions: a 210 by 297 mm page gives 110 by 155 pixels.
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
  // The row is set with signals blocked, so the list does not call ShowPage back.
  thumbnails_->setCurrentRow(page_);
  thumbnails_->blockSignals(false);
}

// Clamps into range, so asking for index 7 of a 5 page report shows index 4; the view scrolls back
// to the top only when the page actually changes.
void ReportPreviewDialog::ShowPage(int page) {
  if (pageCount() == 0) return;
  page = std::clamp(page, 0, pageCount() - 1);
  const bool changed = page != page_;
  page_ = page;
  UpdatePage();
  if (changed) {
    scrollArea_->verticalScrollBar()->setValue(0);
  }
}

void ReportPreviewDialog::UpdatePage() {
  if (pageCount() == 0) {
    // With no pages the view shows blank paper of the report's size.
    pageView_->setPage(nullptr, report_.pageSize);
    return;
  }
  pageView_->setPage(&report_.pages[static_cast<std::size_t>(page_)], report_.pageSize);
  pageView_->setZoom(zoom_);
  std::vector<int> highlighted;
  int current = -1;
  // Only hits on the current page are passed on, as text indexes; the one at hit_ becomes the
  // stronger highlight.
  for (std::size_t i = 0; i < hits_.size(); ++i) {
    if (hits_[i].page != page_) continue;
    highlighted.push_back(hits_[i].text);
    if (static_cast<int>(i) == hit_) current = hits_[i].text;
  }
  pageView_->setHighlights(std::move(highlighted), current);
  // The spin box and the list follow page_ with their signals blocked, so neither calls ShowPage
  // back.
  pageNumber_->blockSignals(true);
  pageNumber_->setValue(page_ + 1);
  pageNumber_->blockSignals(false);
  thumbnails_->blockSignals(true);
  thumbnails_->setCurrentRow(page_);
  thumbnails_->blockSignals(false);
}

void ReportPreviewDialog::setZoom(double zoom) {
  // Out-of-range requests are clamped: 5.0 becomes 4.0 and 0.1 becomes 0.25.
  zoom_ = std::clamp(zoom, kMinZoom, kMaxZoom);
  pageView_->setZoom(zoom_);
  UpdateZoomLabel();
}

// Steps to the next quarter: 1.0 gives 1.25, and an off-step 1.1 gives round(5.4) / 4 = 1.25.
void ReportPreviewDialog::ZoomIn() { setZoom(std::round(zoom_ * 4 + 1) / 4); }

// Steps down a quarter: 1.0 gives 0.75, and 1.1 gives round(3.4) / 4 = 0.75.
void ReportPreviewDialog::ZoomOut() { setZoom(std::round(zoom_ * 4 - 1) / 4); }

void ReportPreviewDialog::FitWidth() {
  // 24 pixels are held back for the view's two 12 pixel margins, and also the vertical scroll
  // bar's width.
  const double available = scrollArea_->viewport()->width() - 24 -
                           scrollArea_->verticalScrollBar()->sizeHint().width();
  // 817 available pixels over a 210 mm page at 96 DPI (about 793.7 pixels) give a zoom of about
  // 1.03.
  setZoom(available / (report_.pageSize.width() * pageView_->pixelsPerMillimetre()));
}

void ReportPreviewDialog::FitPage() {
  const double scale = pageView_->pixelsPerMillimetre();
  const double byWidth = (scrollArea_->viewport()->width() - 24) / (report_.pageSize.width() * scale);
  const double byHeight =
      (scrollArea_->viewport()->height() - 24) / (report_.pageSize.height() * scale);
  // The smaller of the two ratios lets the whole page fit both across and down.
  setZoom(std::min(byWidth, byHeight));
}

void ReportPreviewDialog::UpdateZoomLabel() {
  // The percent sign comes first: zoom 1.25 shows "%125".
  zoomLabel_->setText(QStringLiteral("%%1").arg(std::lround(zoom_ * 100)));
}

// Leaving full screen always returns to maximised, and the action's check mark follows the state.
void ReportPreviewDialog::ToggleFullScreen() {
  if (isFullScreen()) {
    showMaximized();
    fullScreen_->setChecked(false);
  } else {
    showFullScreen();
    fullScreen_->setChecked(true);
  }
}

void ReportPreviewDialog::ShowFindBar() {
  findBar_->show();
  findText_->setFocus();
  findText_->selectAll();
}

// Searches every text on every page, ignoring case, and returns the hit count. An empty text
// clears the hits and the status. A search with no hits shows "Bulunamadı" and redraws the page
// without highlights.
int ReportPreviewDialog::Find(const QString& text) {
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
    // The first hit becomes current, and the status shows "1 / n".
    GoToHit(0);
  } else {
    UpdatePage();
  }
  return static_cast<int>(hits_.size());
}

void ReportPreviewDialog::FindNext() {
  if (hits_.empty()) return;
  // Wraps around: after the last of 3 hits, (2 + 1) % 3 returns to the first.
  GoToHit((hit_ + 1) % static_cast<int>(hits_.size()));
}

void ReportPreviewDialog::FindPrevious() {
  if (hits_.empty()) return;
  const int count = static_cast<int>(hits_.size());
  // Adding count keeps the result non-negative: from the first of 3 hits, (0 - 1 + 3) % 3 = 2, the
  // last.
  GoToHit((hit_ - 1 + count) % count);
}

void ReportPreviewDialog::GoToHit(int hit) {
  hit_ = hit;
  findStatus_->setText(QStringLiteral("%1 / %2").arg(hit + 1).arg(hits_.size()));
  const Hit& where = hits_[static_cast<std::size_t>(hit)];
  // page_ is set directly rather than through ShowPage, so the scroll position is not reset to the
  // top before ensureVisible runs.
  page_ = where.page;
  UpdatePage();
  const QRectF box = report_.pages[static_cast<std::size_t>(page_)]
                         .texts[static_cast<std::size_t>(where.text)]
                         .box;
  const double scale = pageView_->pixelsPerMillimetre() * zoom_;
  // Keeps the centre of the text's box, in page-view pixels at the current zoom, visible with 50
  // and 80 pixel margins around it.
  scrollArea_->ensureVisible(static_cast<int>(box.center().x() * scale),
                             static_cast<int>(box.center().y() * scale), 50, 80);
}

void ReportPreviewDialog::SaveReportFile(const std::filesystem::path& path) const {
  SavePreparedReport(report_, path);
}

void ReportPreviewDialog::OpenReportFile(const std::filesystem::path& path) {
  // The report is replaced only if OpenPreparedReport returns; if it throws, the shown report
  // stays as it was.
  report_ = OpenPreparedReport(path);
  ReportChanged();
}

void ReportPreviewDialog::Save() {
  const QString suffix = PreparedReportFileSuffix();
  QString file = QFileDialog::getSaveFileName(
      this, QStringLiteral("Hazırlanmış raporu kaydet"), QStringLiteral("rapor.") + suffix,
      QStringLiteral("Hazırlanmış rapor (*.%1)").arg(suffix));
  if (file.isEmpty()) return;
  // Same suffix rule as the file exports: the suffix is added unless the name already ends with
  // it, ignoring case.
  if (!file.endsWith(u'.' + suffix, Qt::CaseInsensitive)) file += u'.' + suffix;
  try {
    SaveReportFile(QStringToPath(file));
  } catch (const Error& e) {
    // A failed save is reported in a box, and the dialog stays open on the same report.
    QMessageBox::critical(this, ApplicationTitle(), FromCp1254(e.what()));
  }
}

void ReportPreviewDialog::OpenFromFile() {
  const QString file = QFileDialog::getOpenFileName(
      this, QStringLiteral("Hazırlanmış rapor aç"), QString(),
      QStringLiteral("Hazırlanmış rapor (*.%1);;Tüm dosyalar (*)").arg(PreparedReportFileSuffix()));
  if (file.isEmpty()) return;
  try {
    OpenReportFile(QStringToPath(file));
  } catch (const Error& e) {
    QMessageBox::critical(this, ApplicationTitle(), FromCp1254(e.what()));
  }
}

}  // namespace tolvar
