// The one renderer of prepared pages: paints a page of the page model onto any QPainter
// (screen, printer, PDF), as vector text and lines.
#ifndef TOLVAR_OUTPUT_REPORT_REPORT_RENDERER_H_
#define TOLVAR_OUTPUT_REPORT_REPORT_RENDERER_H_

#include <QPainter>
#include <QRectF>

#include "output/report/prepared_report.h"

namespace tolvar {

struct RenderOptions {
  bool background = false;  // fill the paper white before painting
};

// Paints `page` so that the paper (`paperSize`, mm) fills `target`, a rectangle in the painter's
// device coordinates. The painter's state is restored afterwards.
void PaintReportPage(QPainter& painter, const ReportPage& page, const QSizeF& paperSize,
                     const QRectF& target, const RenderOptions& options = {});

}  // namespace tolvar

#endif  // TOLVAR_OUTPUT_REPORT_REPORT_RENDERER_H_
