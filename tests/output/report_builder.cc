/*
 * Builds PreparedReport values by hand for the writer tests, placing every text box and frame line
 * in millimetres. BuildReport puts the title block on the first page and then adds one framed row
 * per firm. Before a row that would end below kBottom, it starts a new page that opens with the
 * caption row. Last comes the summary, four totals and the legal note, which moves to a fresh page
 * when its 59 mm no longer fit. FramedRow draws each row, and LegalNoteText reads the note out of
 * the shipped template so the tests compare against the same text.
 */
#include "tests/output/report_builder.h"

#include <QStringList>

#include "output/report/report_template.h"
#include "tests/output/report_test_util.h"

namespace tolvar::test {
namespace {

// Page geometry in millimetres: content starts at kTop, no row may end below kBottom, and every
// row, captions included, is kRow high.
constexpr double kLeft = 10.0;
constexpr double kTop = 10.0;
constexpr double kBottom = 287.0;
constexpr double kRow = 5.0;

QString Fixed2(double value) { return QString::number(value, 'f', 2); }

// Only the x offset is shifted by kLeft, so callers give left relative to the margin but top as an
// absolute page position.
PageText Text(double left, double top, double width, double height, const QString& text,
              bool bold = false, Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignTop,
              double pointSize = 10.0) {
  PageText t;
  t.box = QRectF(kLeft + left, top, width, height);
  t.text = text;
  t.font = PageFont{QStringLiteral("Arial"), pointSize, bold};
  t.alignment = alignment;
  return t;
}

// Each row adds four texts and seven lines: a right edge for each cell, then the left edge and the
// top and bottom rules from 2 to 187 mm. cells and alignments must both hold at least four
// entries.
void FramedRow(ReportPage& page, double top, const QStringList& cells, bool bold,
               const std::vector<Qt::Alignment>& alignments) {
  const double lefts[] = {2, 23, 126, 158};
  const double widths[] = {21, 103, 32, 29};
  for (int i = 0; i < 4; ++i) {
    page.texts.push_back(Text(lefts[i], top, widths[i], kRow, cells.at(i), bold,
                              alignments[static_cast<std::size_t>(i)] | Qt::AlignTop));
    page.lines.push_back({QPointF(kLeft + lefts[i] + widths[i], top),
                          QPointF(kLeft + lefts[i] + widths[i], top + kRow)});
  }
  page.lines.push_back({QPointF(kLeft + 2, top), QPointF(kLeft + 2, top + kRow)});
  page.lines.push_back({QPointF(kLeft + 2, top), QPointF(kLeft + 187, top)});
  page.lines.push_back({QPointF(kLeft + 2, top + kRow), QPointF(kLeft + 187, top + kRow)});
}

void PageHeader(ReportPage& page, double top) {
  FramedRow(page, top,
            {QStringLiteral("No"), QStringLiteral("Firma Adı"), QStringLiteral("İlaç Kutu Adedi"),
             QStringLiteral("Stok Zararı(TL)")},
            true, {Qt::AlignHCenter, Qt::AlignHCenter, Qt::AlignHCenter, Qt::AlignHCenter});
}

}  // namespace

// Joins each template text's segments and returns the first one that starts with "Not:", or an
// empty QString if none does. The two replaces first fold CRLF to LF and then turn every LF into
// CRLF, so mixed breaks all end as CRLF without being doubled.
QString LegalNoteText() {
  // The note as the shipped template holds it, its line break as the form wrote it.
  for (const TemplateBand& band : ShippedTemplate().bands) {
    for (const TemplateText& text : band.texts) {
      QString literal;
      for (const TemplateSegment& segment : text.segments) literal += segment.text;
      if (literal.startsWith(QStringLiteral("Not:"))) {
        return literal.replace(QStringLiteral("\r\n"), QStringLiteral("\n"))
            .replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
      }
    }
  }
  return QString();
}

std::vector<TestFirm> NumberedFirms(int count) {
  std::vector<TestFirm> firms;
  for (int i = 1; i <= count; ++i) {
    // Names are zero-padded to three digits: 7 gives "Firma 007". The amount 10.8 i + 0.27 gives
    // 11.07 for 1 and 529.47 for 49.
    firms.push_back({QStringLiteral("Firma %1").arg(i, 3, 10, QLatin1Char('0')), i,
                     i * 10.8 + 0.27});
  }
  return firms;
}

PreparedReport BuildReport(const std::vector<TestFirm>& firms, const TestTitle& title) {
  PreparedReport report;
  report.warehouseName = title.warehouse;
  report.pharmacyName = title.pharmacy;
  report.registryNumber = title.registry;
  report.gln = title.gln;

  report.pages.emplace_back();
  // y is the top of the next thing to place, in page millimetres.
  double y = kTop;
  const QString captions[] = {QStringLiteral("Depo Adı"), QStringLiteral("Zaviri Adı"),
                              QStringLiteral("SGK Sicil No"), QStringLiteral("GLN No")};
  const QString values[] = {title.warehouse, title.pharmacy, title.registry, title.gln};
  for (int i = 0; i < 4; ++i) {
    report.pages.back().texts.push_back(Text(2, y + 1 + 5 * i, 23, 4, captions[i], true));
    report.pages.back().texts.push_back(Text(30, y + 1 + 5 * i, 140, 4, values[i]));
  }
  // The title's four lines take 24 mm, so the caption row sits at 34 and the first firm row at 39.
  y += 24;
  PageHeader(report.pages.back(), y);
  y += kRow;

  int number = 1;
  for (const TestFirm& firm : firms) {
    // On the first page, rows start at 39 and fit while y + 5 <= 287, which gives 49 rows. After
    // them y is 284, and 289 > 287 opens page two. That page starts its rows at 15 and holds 54.
    if (y + kRow > kBottom) {
      report.pages.emplace_back();
      y = kTop;
      PageHeader(report.pages.back(), y);
      y += kRow;
    }
    InvoiceReportRow row;
    row.number = number++;
    row.firmName = firm.name;
    row.count = firm.count;
    row.amount = firm.amount;
    // The amount includes VAT at 8 %. The base is divided out and the VAT is taken as the
    // remainder, so base plus VAT gives back the amount up to floating-point rounding.
    row.vatBase = firm.amount / 1.08;
    row.vat = firm.amount - row.vatBase;
    FramedRow(report.pages.back(), y,
              {QStringLiteral(" %1 ").arg(row.number), row.firmName,
               QStringLiteral(" %1 ").arg(row.count), QStringLiteral(" %1 ").arg(Fixed2(row.amount))},
              false, {Qt::AlignRight, Qt::AlignLeft, Qt::AlignRight, Qt::AlignRight});
    // The totals add the unrounded values. Only the printed texts are rounded by Fixed2.
    report.totalAmount += row.amount;
    report.totalVatBase += row.vatBase;
    report.totalVat += row.vat;
    report.rows.push_back(row);
    y += kRow;
  }

  // With 49 firms y is 284, so the summary gets its own page with a caption row. With 60 firms the
  // second page ends at y = 70 and the summary fits below.
  if (y + 59 > kBottom) {
    report.pages.emplace_back();
    y = kTop;
    PageHeader(report.pages.back(), y);
    y += kRow;
  }
  ReportPage& last = report.pages.back();
  const QString labels[] = {QStringLiteral("Toplam"), QStringLiteral("KDV Matrahı"),
                            QStringLiteral("KDV %8"), QStringLiteral("Genel Toplam")};
  // Offsets from y for the four label lines. The rule drawn at y + 16 lies between the third line
  // and Genel Toplam at 16.47.
  const double tops[] = {1, 6, 11, 16.47};
  const double sums[] = {report.totalAmount, report.totalVatBase, report.totalVat,
                         report.grandTotal()};
  for (int i = 0; i < 4; ++i) {
    last.texts.push_back(Text(131.76, y + tops[i], 23, 4, labels[i], true));
    last.texts.push_back(Text(155.76, y + tops[i], 33, 4,
                              QStringLiteral(" %1 TL").arg(Fixed2(sums[i])), true,
                              Qt::AlignRight | Qt::AlignTop));
  }
  last.lines.push_back({QPointF(kLeft + 131.76, y + 16), QPointF(kLeft + 185.76, y + 16)});
  // The note is bold at 9 point in a 185 x 31 mm box below the totals.
  last.texts.push_back(Text(2.21, y + 26.74, 185, 31, LegalNoteText(), true,
                            Qt::AlignLeft | Qt::AlignTop, 9.0));
  return report;
}

}  // namespace tolvar::test
