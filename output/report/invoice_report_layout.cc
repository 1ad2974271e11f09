/*
 * Lays out an invoice table on pages from a report template and returns a PreparedReport of placed
 * texts, frame lines, row data and printed totals. Layout walks the table once: the title and the
 * page header on the first page, then for each run of rows that share the group field a group
 * header, one master-data band per row, and finally the summary band. Whenever a band no longer
 * fits above the bottom margin a new page is opened with its own page header. Texts are built from
 * template segments and wrapped into their boxes with cached font metrics, and PrintedAmounts
 * keeps every printed amount in whole kuruş.
 */
#include "output/report/invoice_report_layout.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>

#include "core/loss_tables.h"
#include "core/number_format.h"
#include "output/report/page_numbers.h"
#include "output/report/report_text_metrics.h"
#include "output/unicode_text.h"

namespace tolvar {
namespace {

// Positions are sums of template lengths; a band that fits exactly must not count as too big.
constexpr double kEpsilon = 1e-6;
// The line limit for a box: used when the line pitch is zero, and as the upper bound for any box.
constexpr int kManyLines = 100000;
// A warehouse name too long for its box is set smaller, in steps of half a point, down to
// two thirds of the box's size, before it is cut.
constexpr double kShrinkStep = 0.5;
// For example, a 12 pt name is tried at 11.5, 11, 10.5 and so on down to 8 pt, which is 12 × 2/3.
constexpr double kSmallestShrink = 2.0 / 3.0;

// With a format, prints fixed-point with format->precision digits and pads on the left to
// format->width, so 3.14159 at precision 2 and width 8 gives "    3.14". Without one, prints the
// shortest form; to_chars always uses a dot and ignores the locale.
QString FormatNumber(double value, const std::optional<NumberFormat>& format) {
  char buffer[64];
  const std::to_chars_result result =
      format ? std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed,
                             format->precision)
             : std::to_chars(buffer, buffer + sizeof buffer, value);
  QString text = QString::fromLatin1(buffer, result.ptr - buffer);
  if (format && text.size() < format->width) text = text.rightJustified(format->width, u' ');
  return text;
}

// llround rounds halves away from zero: 2.5 prints "3" and -2.5 prints "-3".
QString FormatWhole(double value) {
  return QString::number(static_cast<qint64>(std::llround(value)));
}

// The invoice's amounts as printed, in kuruş: each row's amount (Tutar) and VAT base
// (KDVMatrahi) are the table's values rounded to kuruş, its VAT (KDV) the difference of the two,
// and every sum a sum of printed rows. So the printed rows add up to the printed totals, and
// the VAT base plus the VAT is the amount, on every row and in the totals. The table itself
// keeps its exact amounts.
class PrintedAmounts {
 public:
  // A negative index counts as an absent field: IsAmount never matches it, and Kurus rounds KDV by
  // itself when either of the other two is negative.
  explicit PrintedAmounts(const MemTable& table)
      : table_(table),
        amount_(table.FieldIndex("Tutar")),
        vatBase_(table.FieldIndex("KDVMatrahi")),
        vat_(table.FieldIndex("KDV")) {}

  bool IsAmount(int field) const {
    return field >= 0 && (field == amount_ || field == vatBase_ || field == vat_);
  }
  // The printed kuruş of an amount field of a row.
  std::int64_t Kurus(int row, int field) const {
    // For example, a row whose amount and base round to 11801 and 10000 kuruş prints a VAT of
    // 1801, whatever the table's own KDV rounds to.
    if (field == vat_) {
      if (amount_ < 0 || vatBase_ < 0) return RoundToKurus(table_.Float(row, field));
      return Kurus(row, amount_) - Kurus(row, vatBase_);
    }
    return RoundToKurus(table_.Float(row, field));
  }

 private:
  const MemTable& table_;
  int amount_;
  int vatBase_;
  int vat_;
};

// 11801 kuruş gives 118.01.
double FromKurus(std::int64_t kurus) { return static_cast<double>(kurus) / 100.0; }

// Lays out once: Run moves report_ out, so the object is not reused. y_ is the top of the next
// band on the current page, bottom_ the lowest y a band may reach, and pageContentTop_ the y just
// below the current page header.
class Layout {
 public:
  Layout(const ReportTemplate& reportTemplate, const MemTable& table,
         const std::optional<std::string>& warehouseName, int vatRate)
      : template_(reportTemplate),
        table_(table),
        warehouseName_(warehouseName),
        vatRate_(vatRate),
        printed_(table),
        sums_(table.Fields().size(), 0.0),
        kurusSums_(table.Fields().size(), 0) {
    // For example, a page 297 high with a bottom margin of 10 lets bands reach down to 287.
    bottom_ = template_.pageSize.height() - template_.marginBottom;
    pageHeader_ = template_.Band(BandKind::kPageHeader);
  }

  PreparedReport Run() {
    report_.pageSize = template_.pageSize;
    report_.vatRate = vatRate_;
    report_.margin = template_.marginLeft;
    FillData();

    // Read before any row is laid out; the title and the first page header take their fields from
    // this row.
    const int current = table_.CurrentRow();
    StartPage();
    if (const TemplateBand* title = template_.Band(BandKind::kTitle)) {
      // Set so that a row-number term in the title reads 1.
      rowNumber_ = 1;
      heading_ = true;
      EmitBand(*title, current);
      heading_ = false;
    }
    EmitPageHeader(current);

    const TemplateBand* groupHeader = template_.Band(BandKind::kGroupHeader);
    const TemplateBand& masterData = *template_.Band(BandKind::kMasterData);
    // -1 when there is no group header; the field is then never read.
    const int groupField = groupHeader ? FieldIndex(groupHeader->groupBy) : -1;
    // For example, bottom 287, top margin 10 and a page header 20 high leave 257 for bands on a
    // new page.
    const double emptyPageRoom =
        bottom_ - template_.marginTop - (pageHeader_ ? pageHeader_->height : 0.0);
    const int rows = table_.RecordCount();
    // Each pass lays out one run of rows; without a group header a run is a single row.
    for (int first = 0; first < rows;) {
      int end = first + 1;
      if (groupHeader) {
        // The run extends over consecutive rows with the same key: keys A, A, B give the run of
        // rows 0 and 1 first.
        const std::string key = table_.Text(first, groupField);
        while (end < rows && table_.Text(end, groupField) == key) ++end;
        const double groupHeight = groupHeader->height + (end - first) * masterData.height;
        // A group is moved only if it does not fit here, the page already holds rows, and the
        // whole group fits on an empty page. A group taller than a page stays where it is and
        // breaks across pages. For example, a header of 8 with five rows of 6 needs 38.
        if (groupHeader->keepTogether && !Fits(groupHeight) && !AtPageStart() &&
            groupHeight <= emptyPageRoom + kEpsilon) {
          NewPage(first);
        }
        // Even when the group is allowed to break, its header is never started below the room
        // left.
        if (!Fits(groupHeader->height)) NewPage(first);
        EmitBand(*groupHeader, first);
      }
      for (int row = first; row < end; ++row) {
        // The new page's header takes its fields from the row that opens that page.
        if (!Fits(masterData.height)) NewPage(row);
        EmitBand(masterData, row);
        // The sums are added after the band is emitted, so a sum term in the master band shows the
        // total of the rows before this one, while the row number shows this row.
        AddToSums(row);
        ++rowNumber_;
      }
      first = end;
    }

    if (const TemplateBand* summary = template_.Band(BandKind::kSummary)) {
      // With an empty table the row is -1, and every field term in the summary prints empty.
      if (!Fits(summary->height)) NewPage(rows - 1);
      EmitBand(*summary, rows - 1);
    }
    // The totals are sums of the rows as printed, so they match the printed rows to the kuruş.
    report_.totalAmount = FromKurus(kurusSums_[invoice_field::kTutar]);
    report_.totalVatBase = FromKurus(kurusSums_[invoice_field::kKDVMatrahi]);
    report_.totalVat = FromKurus(kurusSums_[invoice_field::kKDV]);
    NumberPages(report_);
    // Moving the report out leaves this Layout spent.
    return std::move(report_);
  }

 private:
  // text marks a ready string, including the empty string for a null value; otherwise number is
  // printed as a whole number or with the text's format.
  struct Value {
    bool text = false;
    QString string;
    double number = 0;
    bool whole = true;
    bool amount = false;     // a printed amount: `number` is `kurus` / 100
    std::int64_t kurus = 0;
  };

  static Value AmountValue(std::int64_t kurus) {
    Value value;
    value.number = FromKurus(kurus);
    value.whole = false;
    value.amount = true;
    value.kurus = kurus;
    return value;
  }

  // The data of the report for writers that want rows: the title values and the rows.
  void FillData() {
    // The title values come from the current row, but a given warehouseName_ replaces the row's
    // DepoAdi. With no current row the title values stay empty.
    const int current = table_.CurrentRow();
    if (current >= 0) {
      report_.warehouseName = PrintableFromCp1254(table_.Text(current, invoice_field::kDepoAdi));
    }
    if (warehouseName_) report_.warehouseName = PrintableFromCp1254(*warehouseName_);
    if (current >= 0) {
      report_.pharmacyName = PrintableFromCp1254(table_.Text(current, invoice_field::kEczaneAdi));
      report_.registryNumber = PrintableFromCp1254(table_.Text(current, invoice_field::kSGKSicilNo));
      report_.gln = PrintableFromCp1254(table_.Text(current, invoice_field::kGLNNO));
    }
    const int rows = table_.RecordCount();
    report_.rows.reserve(static_cast<std::size_t>(rows));
    for (int row = 0; row < rows; ++row) {
      InvoiceReportRow printed;
      printed.number = row + 1;
      printed.firmName = PrintableFromCp1254(table_.Text(row, invoice_field::kFirmaAdi));
      printed.count = table_.Integer(row, invoice_field::kAdet);
      // The amounts come from the same kuruş as the printed pages, so writers that take rows show
      // the same figures.
      printed.amount = FromKurus(printed_.Kurus(row, invoice_field::kTutar));
      printed.vatBase = FromKurus(printed_.Kurus(row, invoice_field::kKDVMatrahi));
      printed.vat = FromKurus(printed_.Kurus(row, invoice_field::kKDV));
      report_.rows.push_back(printed);
    }
  }

  int FieldIndex(const QString& name) const { return table_.FieldIndex(name.toStdString()); }

  // The epsilon lets a band that ends exactly on the bottom still fit when the sums carry rounding
  // error, for example 277.0000001 + 10 against 287.
  bool Fits(double height) const { return y_ + height <= bottom_ + kEpsilon; }
  bool AtPageStart() const { return y_ <= pageContentTop_ + kEpsilon; }

  void StartPage() {
    report_.pages.emplace_back();
    y_ = template_.marginTop;
  }

  // heading_ turns on the warehouse override for the header's texts; pageContentTop_ records where
  // rows begin on this page, for AtPageStart.
  void EmitPageHeader(int row) {
    heading_ = true;
    if (pageHeader_) EmitBand(*pageHeader_, row);
    heading_ = false;
    pageContentTop_ = y_;
  }

  void NewPage(int row) {
    StartPage();
    EmitPageHeader(row);
  }

  // Every non-text field is added to sums_ as a double; the three amount fields are also added to
  // kurusSums_ as printed.
  void AddToSums(int row) {
    const auto& fields = table_.Fields();
    for (std::size_t field = 0; field < fields.size(); ++field) {
      if (fields[field].type != FieldType::kText) {
        sums_[field] += table_.Float(row, static_cast<int>(field));
      }
      if (printed_.IsAmount(static_cast<int>(field))) {
        kurusSums_[field] += printed_.Kurus(row, static_cast<int>(field));
      }
    }
  }

  // The warehouse override applies only while heading_ is set, so rows print their own DepoAdi. A
  // row of -1 or a null number gives empty text.
  Value FieldValue(int row, int field) const {
    Value value;
    const FieldDef& def = table_.Fields()[static_cast<std::size_t>(field)];
    if (def.type == FieldType::kText) {
      value.text = true;
      if (heading_ && warehouseName_ && field == invoice_field::kDepoAdi) {
        value.string = PrintableFromCp1254(*warehouseName_);
      } else if (row >= 0) {
        value.string = PrintableFromCp1254(table_.Text(row, field));
      }
      return value;
    }
    if (row < 0 || table_.IsNull(row, field)) {
      value.text = true;  // nothing to print
      return value;
    }
    if (printed_.IsAmount(field)) return AmountValue(printed_.Kurus(row, field));
    value.number = table_.Float(row, field);
    value.whole = def.type == FieldType::kInteger;
    return value;
  }

  // Row number and VAT rate print as whole numbers; a sum of an amount field uses the kuruş total,
  // and any other sum is whole only for an integer field.
  Value TermValue(const TemplateTerm& term, int row) const {
    switch (term.kind) {
      case TemplateTerm::Kind::kRowNumber:
        return Value{false, {}, static_cast<double>(rowNumber_), true};
      case TemplateTerm::Kind::kVatRate:
        return Value{false, {}, static_cast<double>(vatRate_), true};
      case TemplateTerm::Kind::kSum: {
        const int field = FieldIndex(term.field);
        if (printed_.IsAmount(field)) {
          return AmountValue(kurusSums_[static_cast<std::size_t>(field)]);
        }
        const bool whole =
            table_.Fields()[static_cast<std::size_t>(field)].type == FieldType::kInteger;
        return Value{false, {}, sums_[static_cast<std::size_t>(field)], whole};
      }
      case TemplateTerm::Kind::kField:
        break;
    }
    return FieldValue(row, FieldIndex(term.field));
  }

  // A segment is either literal text, a single term, or several numeric terms added together. A
  // sum is printed as a whole number only when every term is whole.
  QString Evaluate(const TemplateText& text, int row) const {
    QString result;
    for (const TemplateSegment& segment : text.segments) {
      if (segment.literal) {
        result += segment.text;
        continue;
      }
      if (segment.terms.size() == 1) {
        const Value value = TermValue(segment.terms.front(), row);
        if (value.text) {
          result += value.string;
        } else {
          result += value.whole ? FormatWhole(value.number) : FormatNumber(value.number, text.format);
        }
        continue;
      }
      // The reader allows only numeric terms in a sum.
      double total = 0;
      bool whole = true;
      bool amounts = true;
      std::int64_t kurus = 0;
      for (const TemplateTerm& term : segment.terms) {
        const Value value = TermValue(term, row);
        total += value.number;
        whole = whole && value.whole;
        amounts = amounts && value.amount;
        kurus += value.kurus;
      }
      // Printed amounts add up in kuruş, exactly.
      if (amounts) total = FromKurus(kurus);
      result += whole ? FormatWhole(total) : FormatNumber(total, text.format);
    }
    return result;
  }

  // The cache is searched linearly by family, size and boldness. Each metrics object lives on the
  // heap, so a reference returned earlier stays valid when the vector grows.
  const ReportTextMetrics& MetricsFor(const PageFont& font) {
    for (const auto& known : metrics_) {
      if (known.first.family == font.family && known.first.pointSize == font.pointSize &&
          known.first.bold == font.bold) {
        return *known.second;
      }
    }
    metrics_.emplace_back(font, std::make_unique<ReportTextMetrics>(font));
    return *metrics_.back().second;
  }

  // The lines of `value` that fit `box` in `font`: those whose baseline lies inside it.
  QStringList WrapInBox(const QString& value, const QRectF& box, const PageFont& font,
                        bool* cut) {
    const TextStyle& style = template_.textStyle;
    const ReportTextMetrics& metrics = MetricsFor(font);
    const double pitch = metrics.Height() + style.lineSpacing;
    // The first line needs its ascent below paddingTop, and each further line needs one pitch. For
    // example, a height of 10, padding 1, ascent 3 and pitch 4 give room 6 and floor(6 / 4) + 1 =
    // 2 lines; negative room gives 0.
    const double room = box.height() - style.paddingTop - metrics.Ascent() + kEpsilon;
    // A box with room for more lines than any text has is as good as unlimited; a font too
    // small to measure (pitch 0) must not divide the count into infinity.
    const double fit = pitch > 0 ? std::floor(room / pitch) + 1 : kManyLines;
    const int maxLines = room < 0 ? 0 : static_cast<int>(std::min(fit, double{kManyLines}));
    return metrics.Wrap(value, box.width() - style.paddingLeft - style.paddingRight, maxLines,
                        cut);
  }

  // Whether the text shows the warehouse's name (the DepoAdi field).
  bool NamesTheWarehouse(const TemplateText& text) const {
    for (const TemplateSegment& segment : text.segments) {
      for (const TemplateTerm& term : segment.terms) {
        if (term.kind == TemplateTerm::Kind::kField &&
            FieldIndex(term.field) == invoice_field::kDepoAdi) {
          return true;
        }
      }
    }
    return false;
  }

  void AddLine(QPointF from, QPointF to) {
    report_.pages.back().lines.push_back(PageLine{from, to, template_.textStyle.lineWidth});
  }

  void EmitBand(const TemplateBand& band, int row) {
    const TextStyle& style = template_.textStyle;
    const QPointF origin(template_.marginLeft, y_);
    ReportPage& page = report_.pages.back();
    for (const TemplateText& text : band.texts) {
      // Template boxes are relative to the band, so they are shifted to the left margin and the
      // band's y.
      const QRectF box = text.box.translated(origin);
      const QString value = Evaluate(text, row);
      PageFont font = text.font;
      bool cut = false;
      QStringList lines = WrapInBox(value, box, font, &cut);
      // Only warehouse-name texts in the title or page header shrink; any other overflowing text
      // is cut.
      if (cut && heading_ && NamesTheWarehouse(text)) {
        // The warehouse is whom the invoice is for: its name is rather set smaller than cut.
        for (PageFont smaller = font; smaller.pointSize - kShrinkStep >=
                                      text.font.pointSize * kSmallestShrink - kEpsilon;) {
          smaller.pointSize -= kShrinkStep;
          bool smallerCut = false;
          QStringList smallerLines = WrapInBox(value, box, smaller, &smallerCut);
          font = smaller;
          lines = std::move(smallerLines);
          if (!smallerCut) break;
        }
      }

      PageText placed;
      placed.box = box;
      placed.text = lines.join(u'\n');
      placed.font = font;
      placed.alignment = text.alignment;
      // The lines are already broken here by WrapInBox.
      placed.wordWrap = false;
      placed.paddingLeft = style.paddingLeft;
      placed.paddingRight = style.paddingRight;
      placed.paddingTop = style.paddingTop;
      // Lowering a single line by the difference in ascent keeps it on the same baseline as
      // full-size texts.
      if (font.pointSize != text.font.pointSize && lines.size() == 1) {
        // A line set smaller keeps the baseline of its neighbours.
        placed.paddingTop += MetricsFor(text.font).Ascent() - MetricsFor(font).Ascent();
      }
      placed.lineSpacing = style.lineSpacing;
      page.texts.push_back(std::move(placed));

      if (text.frameLeft) AddLine(box.topLeft(), box.bottomLeft());
      if (text.frameRight) AddLine(box.topRight(), box.bottomRight());
      if (text.frameTop) AddLine(box.topLeft(), box.topRight());
      if (text.frameBottom) AddLine(box.bottomLeft(), box.bottomRight());
    }
    for (const TemplateLine& line : band.lines) {
      AddLine(line.from + origin, line.to + origin);
    }
    // The band always takes its template height, whatever its texts needed.
    y_ += band.height;
  }

  const ReportTemplate& template_;
  const MemTable& table_;
  // A reference to the caller's argument, which is valid because LayOutInvoiceReport builds and
  // runs the Layout within one expression.
  const std::optional<std::string>& warehouseName_;
  bool heading_ = false;  // the title or a page header is being laid out
  int vatRate_;
  const TemplateBand* pageHeader_ = nullptr;
  PreparedReport report_;
  PrintedAmounts printed_;
  // Indexed by field; text fields stay at 0.
  std::vector<double> sums_;
  std::vector<std::int64_t> kurusSums_;  // of the amount fields, as printed
  std::vector<std::pair<PageFont, std::unique_ptr<ReportTextMetrics>>> metrics_;
  double y_ = 0;
  double bottom_ = 0;
  double pageContentTop_ = 0;
  int rowNumber_ = 1;
};

}  // namespace

PreparedReport LayOutInvoiceReport(const ReportTemplate& reportTemplate,
                                    const MemTable& invoiceTable,
                                    const std::optional<std::string>& warehouseName,
                                    int vatRate) {
  // The temporary Layout lives until Run returns, so the references it keeps to the arguments stay
  // valid.
  return Layout(reportTemplate, invoiceTable, warehouseName, vatRate).Run();
}

}  // namespace tolvar
