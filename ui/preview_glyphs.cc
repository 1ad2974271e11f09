/*
 * Draws the print preview's toolbar glyphs as vector strokes on a 24-unit square scaled to each
 * pixmap size, and bundles them into icons with one pixmap per size in the palette's active and
 * disabled text colours. Every glyph is drawn with a round-capped pen of width 1.6 units, and a
 * few cases change the width partway.
 */
#include "ui/preview_glyphs.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPolygonF>

#include <cmath>

namespace tolvar {


namespace {

QPixmap GlyphPixmap(Glyph glyph, int size, const QColor& color) {
  QPixmap pixmap(size, size);
  // Starts transparent, so only the strokes show on any toolbar background.
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  // All coordinates below are in 24-unit space; at size 48 each unit is two pixels.
  painter.scale(size / 24.0, size / 24.0);
  QPen pen(color, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
  painter.setPen(pen);
  // The page outline shared by the fit-width, fit-page and page-setup glyphs.
  const QRectF page(5.5, 2.5, 13, 19);
  switch (glyph) {
    case Glyph::kPrint:
      // The paper going in, the body, and the printed sheet coming out.
      painter.drawPolyline(QPolygonF(
          {QPointF(6.5, 8.5), QPointF(6.5, 2.5), QPointF(17.5, 2.5), QPointF(17.5, 8.5)}));
      painter.drawRoundedRect(QRectF(2.5, 8.5, 19, 9), 1.5, 1.5);
      // The sheet is filled white after the body is drawn, covering the body's lower edge where
      // the sheet comes out.
      painter.fillRect(QRectF(6.5, 14.5, 11, 7), Qt::white);
      painter.drawRect(QRectF(6.5, 14.5, 11, 7));
      painter.drawLine(QPointF(8.5, 17.5), QPointF(15.5, 17.5));
      break;
    case Glyph::kZoomIn:
    case Glyph::kZoomOut:
      painter.drawEllipse(QPointF(10, 10), 6.5, 6.5);
      painter.drawLine(QPointF(7, 10), QPointF(13, 10));
      if (glyph == Glyph::kZoomIn) painter.drawLine(QPointF(10, 7), QPointF(10, 13));
      // The handle is drawn thicker than the lens, after the lens and its signs.
      pen.setWidthF(3);
      painter.setPen(pen);
      painter.drawLine(QPointF(15, 15), QPointF(21, 21));
      break;
    case Glyph::kFitWidth: {
      painter.drawRect(page);
      painter.drawLine(QPointF(1.5, 12), QPointF(22.5, 12));
      QPainterPath heads;
      heads.moveTo(4.5, 9);
      heads.lineTo(1.5, 12);
      heads.lineTo(4.5, 15);
      heads.moveTo(19.5, 9);
      heads.lineTo(22.5, 12);
      heads.lineTo(19.5, 15);
      painter.drawPath(heads);
      break;
    }
    case Glyph::kFitPage:
      painter.drawRect(page);
      // A smaller page inside, inset 3 units on every side.
      painter.drawRect(page.adjusted(3, 3, -3, -3));
      break;
    case Glyph::kPageSetup:
      // The page with its margin guides.
      painter.drawRect(page);
      // The margin guides use a thinner pen than the page outline.
      pen.setWidthF(1);
      painter.setPen(pen);
      painter.drawLine(QPointF(8.5, 2.5), QPointF(8.5, 21.5));
      painter.drawLine(QPointF(15.5, 2.5), QPointF(15.5, 21.5));
      painter.drawLine(QPointF(5.5, 6.5), QPointF(18.5, 6.5));
      painter.drawLine(QPointF(5.5, 17.5), QPointF(18.5, 17.5));
      break;
    case Glyph::kExport: {
      painter.drawPolyline(QPolygonF({QPointF(13.5, 7), QPointF(13.5, 2.5), QPointF(2.5, 2.5),
                                      QPointF(2.5, 21.5), QPointF(13.5, 21.5), QPointF(13.5, 17)}));
      painter.drawLine(QPointF(7.5, 12), QPointF(21.5, 12));
      QPainterPath head;
      head.moveTo(17.5, 8);
      head.lineTo(21.5, 12);
      head.lineTo(17.5, 16);
      painter.drawPath(head);
      break;
    }
  }
  return pixmap;
}

}  // namespace

QIcon GlyphIcon(Glyph glyph, const QPalette& palette) {
  QIcon icon;
  // QIcon chooses among these sizes by the size asked for; each size gets a normal-mode pixmap and
  // a disabled one.
  for (int size : {16, 20, 24, 32, 40, 48}) {
    icon.addPixmap(GlyphPixmap(glyph, size, palette.color(QPalette::Active, QPalette::WindowText)));
    icon.addPixmap(
        GlyphPixmap(glyph, size, palette.color(QPalette::Disabled, QPalette::WindowText)),
        QIcon::Disabled);
  }
  return icon;
}

}  // namespace tolvar
