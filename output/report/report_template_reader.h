// Reads a report template: our own small XML format, UTF-8.
//
//   <report format="tolvar-report" version="1" name="NAME" dataset="DATASET">
//     <page width="MM" height="MM" orientation="portrait|landscape"
//           left="MM" top="MM" right="MM" bottom="MM"/>
//     <font name="ID" family="FAMILY" size="POINTS" [bold="true|false"]/>      one or more
//     <text-style padding-left="MM" padding-right="MM" padding-top="MM"
//                 line-spacing="MM" frame-width="MM"/>
//     <band kind="KIND" name="NAME" height="MM" [group-by="FIELD"] [keep-together="true|false"]>
//       <text left="MM" top="MM" width="MM" height="MM" font="ID" [align="left|center|right"]
//             [frame="left right top bottom"] [format="%W.Pf"]>CONTENT</text>
//       <line left="MM" top="MM" width="MM" height="MM"/>    from (left, top) to (left+width,
//                                                               top+height)
//     </band>
//   </report>
//
// KIND is one of title (printed once at the top of the first page), page-header (at the top of
// every page), group-header (before each group of rows with equal values of `group-by`; with
// keep-together a group that fits a page is never split), master-data (once per data row) and
// summary (once after the last row, never split). Each kind appears at most once; master-data
// is required; group-by is required for, and allowed only on, the group header. The bands may
// come in any order in the file; they print in the order above. Boxes and lines are placed in
// millimetres relative to their band; band width is the page width less the side margins.
//
// CONTENT is kept exactly as written, blanks included; a line break is written as &#10;. Text
// in square brackets is an expression: a field of the data set ([FirmaAdi]), the running row
// number [No], the sum of a numeric field over the rows printed so far ([SUM(Tutar)]), or such
// terms joined by "+" ([SUM(KDVMatrahi) + SUM(KDV)]); blanks inside the brackets do not print.
// A literal "[" is written "[[" and a literal "]" "]]". Values with decimals print with the
// text's `format` ("%2.2f": two decimals, "." whatever the locale, no grouping); whole numbers
// print plainly.
//
// The reader is strict: an unknown element or attribute, a missing attribute, a bad number, an
// unknown font, data-set field or band kind, or a malformed expression is an error naming the
// line where it is.
#ifndef TOLVAR_OUTPUT_REPORT_REPORT_TEMPLATE_READER_H_
#define TOLVAR_OUTPUT_REPORT_REPORT_TEMPLATE_READER_H_

#include <QByteArray>
#include <QString>

#include <filesystem>
#include <vector>

#include "core/error.h"
#include "core/mem_table.h"
#include "output/report/report_template.h"

namespace tolvar {

// A template that cannot be read: kind kDamaged for a fault in the template, whose line() says
// where; kFileNotFound, kAccessDenied or kIoError, with line() 0, when the file could not be
// read at all.
class ReportTemplateError : public Error {
 public:
  ReportTemplateError(ErrorKind kind, const QString& message, int line);
  int line() const { return line_; }

 private:
  int line_;
};

// Reads the template in `content`; `source` names it in messages (the file's path). Field
// references are checked against `fields` (the data set's fields); SUM takes numeric fields
// only. Throws ReportTemplateError.
ReportTemplate ReadReportTemplate(const QByteArray& content, const QString& source,
                                  const std::vector<FieldDef>& fields);

// Reads the template file at `path`. Throws ReportTemplateError, also when the file cannot be
// opened or read.
ReportTemplate ReadReportTemplateFile(const std::filesystem::path& path,
                                      const std::vector<FieldDef>& fields);

}  // namespace tolvar

#endif  // TOLVAR_OUTPUT_REPORT_REPORT_TEMPLATE_READER_H_
