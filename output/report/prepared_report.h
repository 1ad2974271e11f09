// A prepared invoice report: its pages as a plain page model, independent of any paint device,
// and the invoice data it was prepared from, for the writers that want rows rather than pages.
//
// Every length is in millimetres from the page's top left corner. The layout engine makes it,
// one renderer paints it onto any QPainter (screen, printer, PDF), and the text writers read
// the same pages.
#ifndef TOLVAR_OUTPUT_REPORT_PREPARED_REPORT_H_
#define TOLVAR_OUTPUT_REPORT_PREPARED_REPORT_H_

#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QPointF>

#include <vector>

namespace tolvar {

struct PageFont {
  QString family;      // "Arial"; the renderer falls back to a metric twin
  double pointSize = 10.0;
  bool bold = false;
};

// One positioned text. It is drawn inside `box` (its clip box) with the box's insets applied,
// wrapped at word boundaries when `wordWrap`, and never drawn outside the box.
//
// The layout engine breaks every text itself: `text` holds exactly the lines that show in the
// box, separated by '\n', and `wordWrap` is false. The first line's top is `paddingTop` below
// the box's top, each further line follows after the font's height plus `lineSpacing`; a line
// is aligned between the left and right paddings.
struct PageText {
  QRectF box;
  QString text;
  PageFont font;
  Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignTop;
  bool wordWrap = true;
  double paddingLeft = 0.529;   // 2 pixels at 96 per inch
  double paddingRight = 0.529;
  double paddingTop = 0.265;    // 1 pixel
  double lineSpacing = 0.529;
};

// A straight solid black line.
struct PageLine {
  QPointF from;
  QPointF to;
  double width = 0.26;
};

struct ReportPage {
  std::vector<PageText> texts;
  std::vector<PageLine> lines;
};

// One printed invoice row, in print order, numbered from 1.
struct InvoiceReportRow {
  int number = 0;
  QString firmName;
  int count = 0;       // Adet
  double amount = 0;   // Tutar
  double vatBase = 0;  // KDVMatrahi
  double vat = 0;      // KDV
};

struct PreparedReport {
  QSizeF pageSize{220.0, 297.0};
  double margin = 10.0;  // on all four sides
  std::vector<ReportPage> pages;

  // The title's values, the rows as printed and the sums over them.
  int vatRate = 8;        // whole percent, for the VAT's label "KDV %8"
  QString warehouseName;  // DepoAdi
  QString pharmacyName;   // EczaneAdi
  QString registryNumber; // SGKSicilNo
  QString gln;            // GLNNO
  // The amounts are as printed: each row's Tutar and KDVMatrahi rounded to kuruş (half away from
  // zero, from the exact value of the table's double), its KDV the difference; the totals are
  // sums of the printed rows, so that they add up to the last kuruş.
  std::vector<InvoiceReportRow> rows;
  double totalAmount = 0;   // sum of Tutar
  double totalVatBase = 0;  // sum of KDVMatrahi
  double totalVat = 0;      // sum of KDV: totalAmount - totalVatBase in kuruş
  // sum of KDVMatrahi plus sum of KDV, as the report prints it: the sum of Tutar
  double grandTotal() const { return totalAmount; }
};

}  // namespace tolvar

#endif  // TOLVAR_OUTPUT_REPORT_PREPARED_REPORT_H_
