#include "output/report/report_row_pages.h"

#include <QHash>

#include <cmath>

namespace tolvar {
namespace {

// A page's texts by their trimmed content and by the height they stand at. Heights are keyed
// in hundredths of a millimetre.
struct PageIndex {
  QHash<QString, std::vector<qint64>> tops;
  QMultiHash<qint64, const PageText*> atTop;

  static qint64 Key(double top) { return std::llround(top * 100.0); }

  explicit PageIndex(const ReportPage& page) {
    for (const PageText& text : page.texts) {
      tops[text.text.trimmed()].push_back(Key(text.box.top()));
      atTop.insert(Key(text.box.top()), &text);
    }
  }

  // The row's number, and beside it its firm name: whole, or the part of it that the page shows
  // (the first line of a name that was wrapped and cut off at its box).
  bool showsRow(const InvoiceReportRow& row) const {
    const auto numbers = tops.constFind(QString::number(row.number));
    if (numbers == tops.cend()) return false;
    for (qint64 top : *numbers) {
      for (auto it = atTop.constFind(top); it != atTop.cend() && it.key() == top; ++it) {
        const QString shown = (*it)->text.section(QLatin1Char('\n'), 0, 0);
        if (shown == row.firmName || (!shown.isEmpty() && row.firmName.startsWith(shown))) {
          return true;
        }
      }
    }
    return false;
  }
};

}  // namespace

std::vector<int> RowPages(const PreparedReport& report) {
  std::vector<PageIndex> indexes;
  indexes.reserve(report.pages.size());
  for (const ReportPage& page : report.pages) indexes.emplace_back(page);

  std::vector<int> pages;
  pages.reserve(report.rows.size());
  const int pageCount = static_cast<int>(indexes.size());
  int current = 0;
  for (const InvoiceReportRow& row : report.rows) {
    for (int candidate = current; candidate < pageCount; ++candidate) {
      if (indexes[static_cast<std::size_t>(candidate)].showsRow(row)) {
        current = candidate;
        break;
      }
    }
    pages.push_back(current);
  }
  return pages;
}

}  // namespace tolvar
