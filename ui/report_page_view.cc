/*
 * Draws one report page as white paper with a drop shadow on a dark background, scaled from
 * millimetres to screen pixels by the logical DPI times the zoom, inside a fixed margin. setPage,
 * setZoom and setHighlights store their state and schedule a repaint. The first two also resize
 * the widget to sizeHint, so a scroll area around it sees the new size. Highlight boxes are filled
 * before PaintReportPage draws the page's content over them.
 */
#include "ui/report_page_view.h"

#include <QPainter>

#include "output/report/report_renderer.h"

namespace tolvar {

namespace {
constexpr int kMargin = 12;  // grey around the paper
}

ReportPageView::ReportPageView(QWidget* parent) : QWidget(parent) {
  // paintEvent fills the whole rectangle itself, so no automatic background fill is needed.
  setAutoFillBackground(false);
}

void ReportPageView::setPage(const ReportPage* page, QSizeF paperSize) {
  page_ = page;
  paperSize_ = paperSize;
  // Highlights are text indexes of the previous page, so they are cleared along with it.
  highlights_.clear();
  current_ = -1;
  updateGeometry();
  resize(sizeHint());
  update();
}

// At 96 logical DPI this gives about 3.78 pixels per millimetre.
double ReportPageView::pixelsPerMillimetre() const { return logicalDpiX() / 25.4; }

void ReportPageView::setZoom(double zoom) {
  zoom_ = zoom;
  updateGeometry();
  resize(sizeHint());
  update();
}

void ReportPageView::setHighlights(std::vector<int> texts, int current) {
  highlights_ = std::move(texts);
  current_ = current;
  update();
}

QSize ReportPageView::sizeHint() const {
  const double scale = pixelsPerMillimetre() * zoom_;
  // A 210 mm wide paper at 96 DPI and zoom 1 gives 793 pixels, plus 24 for the two margins.
  return QSize(static_cast<int>(paperSize_.width() * scale) + 2 * kMargin,
               static_cast<int>(paperSize_.height() * scale) + 2 * kMargin);
}

void ReportPageView::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), palette().color(QPalette::Dark));
  const double scale = pixelsPerMillimetre() * zoom_;
  const QRectF paper(kMargin, kMargin, paperSize_.width() * scale, paperSize_.height() * scale);
  painter.fillRect(paper.translated(3, 3), QColor(0, 0, 0, 60));
  painter.fillRect(paper, Qt::white);
  if (!page_) return;
  for (int index : highlights_) {
    // Indexes outside the page's list of texts are skipped.
    if (index < 0 || index >= static_cast<int>(page_->texts.size())) continue;
    const QRectF box = page_->texts[static_cast<std::size_t>(index)].box;
    const QRectF onScreen(paper.topLeft() + box.topLeft() * scale, box.size() * scale);
    // Orange marks the current hit and pale yellow the others.
    painter.fillRect(onScreen, index == current_ ? QColor(255, 165, 0) : QColor(255, 240, 120));
  }
  PaintReportPage(painter, *page_, paperSize_, paper);
}

}  // namespace tolvar
