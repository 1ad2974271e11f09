/*
 * Finds the page each report row is printed on. Each page's texts are indexed by content with
 * their top positions. A row counts as shown on a page when its number and its firm name stand at
 * the same height there. Rows are searched in order, starting from the previous row's page, so the
 * page numbers never go back.
 */
#include "output/report_row_pages.h"

#include <QHash>

#include <cmath>

namespace tolvar {
namespace {

// A page's texts by content, with the heights they stand at.
struct PageIndex {
  QHash<QString, std::vector<double>> exact;
  QHash<QString, std::vector<double>> trimmed;

  explicit PageIndex(const ReportPage& page) {
    for (const PageText& text : page.texts) {
      exact[text.text].push_back(text.box.top());
      trimmed[text.text.trimmed()].push_back(text.box.top());
    }
  }

  bool showsRow(const InvoiceReportRow& row) const {
    const auto numbers = trimmed.constFind(QString::number(row.number));
    const auto names = exact.constFind(row.firmName);
    if (numbers == trimmed.cend() || names == exact.cend()) return false;
    for (double numberTop : *numbers) {
      for (double nameTop : *names) {
        // Tops less than 0.01 apart count as the same line. The number is matched trimmed, the
        // firm name exactly.
        if (std::abs(numberTop - nameTop) < 0.01) return true;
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
    // A row that is found on no page keeps the previous row's page, or page 0 for the first row.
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
