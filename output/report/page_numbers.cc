/*
 * Adds a centred "Sayfa N / M" text to every page of a report with at least two pages, placed in
 * the bottom margin so it never overlaps the rows. Each page gets its own text, all sharing one
 * box.
 */
#include "output/report/page_numbers.h"

#include <algorithm>

namespace tolvar {

QString PageNumberText(int page, int pages) {
  return QStringLiteral("Sayfa %1 / %2").arg(page).arg(pages);
}

void NumberPages(PreparedReport& report) {
  const int pages = static_cast<int>(report.pages.size());
  // A one-page report, or one with no pages, is left untouched.
  if (pages < 2) return;
  // A line of 8-point text, a little below the margin's top edge.
  constexpr double kHeight = 4.0;
  const double margin = report.margin;
  // The box starts just inside the bottom margin. With the default 297 mm page and 10 mm margin:
  // top = 297 - 10 + min(2, 2.5) = 289, and the height is min(4, max(1, 8)) = 4. That gives the
  // box (10, 289, 200, 4).
  const double top = report.pageSize.height() - margin + std::min(2.0, margin / 4);
  const QRectF box(margin, top, report.pageSize.width() - 2 * margin,
                   std::min(kHeight, std::max(1.0, report.pageSize.height() - top)));
  for (int i = 0; i < pages; ++i) {
    PageText number;
    number.box = box;
    number.text = PageNumberText(i + 1, pages);
    number.font = PageFont{QStringLiteral("Arial"), 8.0, false};
    number.alignment = Qt::AlignHCenter | Qt::AlignTop;
    number.wordWrap = false;
    number.paddingTop = 0;
    report.pages[static_cast<std::size_t>(i)].texts.push_back(std::move(number));
  }
}

}  // namespace tolvar
