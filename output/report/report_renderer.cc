/*
 * Paints one ReportPage onto a QPainter, mapping the page's millimetres into the target rectangle
 * with a single uniform scale taken from the widths. Texts are drawn first, each clipped to its
 * own box and laid out line by line from the '\n'-separated text. Clipping is then turned off and
 * the lines are drawn on top. The painter's state is saved at the start and restored at the end.
 */
#include "output/report/report_renderer.h"

#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPen>

#include "output/report/report_text_metrics.h"

namespace tolvar {

void PaintReportPage(QPainter& painter, const ReportPage& page, const QSizeF& paperSize,
                     const QRectF& target, const RenderOptions& options) {
  painter.save();
  // Device pixels per millimetre. Text is drawn without a world transform, at a font size that
  // gives the right height on this device, so that it stays text in vector outputs.
  const double scale = target.width() / paperSize.width();
  const QPointF origin = target.topLeft();
  auto map = [&](QPointF mm) { return origin + mm * scale; };
  auto mapRect = [&](const QRectF& mm) { return QRectF(map(mm.topLeft()), mm.size() * scale); };

  if (options.background) painter.fillRect(target, Qt::white);

  QPaintDevice* device = painter.device();
  // Without a device, 96 dpi is assumed for the conversion from points to pixels.
  const double deviceDpi = device ? device->logicalDpiY() : 96.0;
  const double pointsPerMillimetre = 72.0 / 25.4;

  painter.setRenderHint(QPainter::Antialiasing, true);
  painter.setRenderHint(QPainter::TextAntialiasing, true);
  for (const PageText& text : page.texts) {
    if (text.text.isEmpty()) continue;
    // pointSize × (deviceDpi / 72) device pixels should equal the font's height in mm × scale.
    const double pointSize = text.font.pointSize / pointsPerMillimetre * scale * 72.0 / deviceDpi;
    // Texts that would shrink to almost nothing, as in a tiny preview, are skipped.
    if (pointSize <= 0.01) continue;
    const QFont font = ReportFont(text.font, pointSize);
    painter.setFont(font);
    painter.setPen(Qt::black);
    const QFontMetricsF metrics(font, device);
    const QRectF box = mapRect(text.box);
    painter.setClipRect(box);
    const double left = box.left() + text.paddingLeft * scale;
    const double right = box.right() - text.paddingRight * scale;
    // Lines step by ascent plus descent plus the scaled line spacing, matching PageText's rule of
    // font height plus lineSpacing.
    const double pitch = metrics.ascent() + metrics.descent() + text.lineSpacing * scale;
    double baseline = box.top() + text.paddingTop * scale + metrics.ascent();
    for (const QString& line : text.text.split(u'\n')) {
      double x = left;
      // Right alignment is checked before centring, so a text carrying both flags is aligned
      // right.
      if (text.alignment & Qt::AlignRight) {
        x = right - metrics.horizontalAdvance(line);
      } else if (text.alignment & Qt::AlignHCenter) {
        x = (left + right - metrics.horizontalAdvance(line)) / 2;
      }
      painter.drawText(QPointF(x, baseline), line);
      baseline += pitch;
    }
  }
  painter.setClipping(false);

  for (const PageLine& line : page.lines) {
    QPen pen(Qt::black);
    // Line widths scale with the page. The square cap extends each end by half the width.
    pen.setWidthF(line.width * scale);
    pen.setCapStyle(Qt::SquareCap);
    painter.setPen(pen);
    painter.drawLine(map(line.from), map(line.to));
  }
  painter.restore();
}

}  // namespace tolvar
