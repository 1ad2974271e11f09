/*
 * Checks that window-style number formats, where a leading comma asks for thousands groups and
 * single quotes mark literals, turn into Excel's format language, and that ShownNumberLength
 * counts the characters a value takes when shown.
 */
#include "output/xls/excel_number_format.h"

#include <gtest/gtest.h>

namespace tolvar {
namespace {

TEST(ExcelNumberFormat, WindowFormatsInExcelsLanguage) {
  const std::pair<const char*, const char*> cases[] = {
      {"", ""},
      {",0.00;-,0.00", "#,##0.00;-#,##0.00"},
      {"#", "#"},
      {"0", "0"},
      {",0", "#,##0"},
      {"#,##0.00", "#,##0.00"},
      {",0.00 'TL'", "#,##0.00 \"TL\""},
      {",0.00 \"TL\";-,0.00 \"TL\"", "#,##0.00 \"TL\";-#,##0.00 \"TL\""},
      {"0 \"a,b;c\"", "0 \"a,b;c\""},  // a comma or semicolon in a literal is text
      {"0.0000", "0.0000"},
      {",00000", "00,000"},
  };
  for (const auto& [window, excel] : cases) {
    EXPECT_EQ(ExcelNumberFormat(QString::fromUtf8(window)).toStdString(), excel) << window;
  }
}

TEST(ExcelNumberFormat, ShownLengthCountsGroupsSignAndDecimals) {
  EXPECT_EQ(ShownNumberLength(1234.5, QStringLiteral(",0.00;-,0.00")), 8);     // 1,234.50
  EXPECT_EQ(ShownNumberLength(-1234567.5, QStringLiteral(",0.00;-,0.00")), 13);  // -1,234,567.50
  // With no format or a bare #, 42 shows as its two digits.
  EXPECT_EQ(ShownNumberLength(42, QString()), 2);
  EXPECT_EQ(ShownNumberLength(42, QStringLiteral("#")), 2);
}

}  // namespace
}  // namespace tolvar
