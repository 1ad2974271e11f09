// A report template in memory: the page, the fonts and the bands with their text boxes and
// lines, as output/report_template_reader.h reads them. Lengths are millimetres; a band's
// boxes and lines are placed relative to the band's top left corner.
#ifndef TOLVAR_OUTPUT_REPORT_REPORT_TEMPLATE_H_
#define TOLVAR_OUTPUT_REPORT_REPORT_TEMPLATE_H_

#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <optional>
#include <vector>

#include "output/report/prepared_report.h"

namespace tolvar {

// One part of a text: literal text, or an expression in square brackets.
struct TemplateTerm {
  enum class Kind { kField, kRowNumber, kSum, kVatRate };  // kVatRate: [KDVOrani]
  Kind kind = Kind::kField;
  QString field;  // kField and kSum
};

struct TemplateSegment {
  bool literal = true;
  QString text;                     // literal text
  std::vector<TemplateTerm> terms;  // an expression: the terms are added
};

// How numbers with decimals print: "%W.Pf", at least W characters, P decimals, always ".".
struct NumberFormat {
  int width = 0;
  int precision = 2;
};

struct TemplateText {
  QRectF box;
  PageFont font;
  Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignTop;
  bool frameLeft = false;
  bool frameRight = false;
  bool frameTop = false;
  bool frameBottom = false;
  std::optional<NumberFormat> format;  // for values with decimals; none: shortest form
  std::vector<TemplateSegment> segments;
  int sourceLine = 0;
};

struct TemplateLine {
  QPointF from;
  QPointF to;
};

// The bands in the order in which they print.
enum class BandKind { kTitle, kPageHeader, kGroupHeader, kMasterData, kSummary };

struct TemplateBand {
  BandKind kind = BandKind::kMasterData;
  QString name;
  double height = 0;
  QString groupBy;           // group header: the field whose equal values form a group
  bool keepTogether = false; // group header: a group is not split across pages
  std::vector<TemplateText> texts;
  std::vector<TemplateLine> lines;
  int sourceLine = 0;
};

// Insets and spacing shared by every text box, and the width of frame and other lines.
struct TextStyle {
  double paddingLeft = 0;
  double paddingRight = 0;
  double paddingTop = 0;
  double lineSpacing = 0;  // extra space between two lines of a text
  double lineWidth = 0.26;
};

struct ReportTemplate {
  QString name;
  QString dataSet;
  QSizeF pageSize{220.0, 297.0};
  double marginLeft = 10;
  double marginTop = 10;
  double marginRight = 10;
  double marginBottom = 10;
  TextStyle textStyle;
  std::vector<TemplateBand> bands;  // at most one of each kind, in print order

  const TemplateBand* Band(BandKind kind) const {
    for (const TemplateBand& band : bands) {
      if (band.kind == kind) return &band;
    }
    return nullptr;
  }
};

}  // namespace tolvar

#endif  // TOLVAR_OUTPUT_REPORT_REPORT_TEMPLATE_H_
