// The window's number display formats in the workbook's own format language.
//
// The window's formats are sections separated by ";" (positive; negative; zero) made of "0"
// (a digit always shown), "#" (a digit shown when significant), "." (the decimal point), ","
// anywhere in a section (group the thousands) and literal text in quotes. Excel writes the
// grouping as a "," between the digits of the integer part instead, and quotes literals with
// double quotes only. So ",0.00;-,0.00" becomes "#,##0.00;-#,##0.00" and "#" stays "#" (both
// show nothing for zero).
#ifndef TOLVAR_OUTPUT_XLS_EXCEL_NUMBER_FORMAT_H_
#define TOLVAR_OUTPUT_XLS_EXCEL_NUMBER_FORMAT_H_

#include <QString>

namespace tolvar {

// The Excel number format for a display format; an empty format stays empty (General).
QString ExcelNumberFormat(const QString& displayFormat);

// About how many characters the number takes when shown with the display format; used to size
// the columns, never to write the value.
int ShownNumberLength(double value, const QString& displayFormat);

}  // namespace tolvar

#endif  // TOLVAR_OUTPUT_XLS_EXCEL_NUMBER_FORMAT_H_
