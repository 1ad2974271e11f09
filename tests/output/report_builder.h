// Prepared reports for the writers' tests, laid out as the invoice report lays out its bands:
// 220 x 297 mm pages with 10 mm margins, the title on the first page, the column captions on
// every page, 5 mm rows (49 on the first page, 54 on each further one) and the 59 mm summary,
// which starts a page of its own when it does not fit below the last row.
#ifndef TOLVAR_TESTS_OUTPUT_REPORT_BUILDER_H_
#define TOLVAR_TESTS_OUTPUT_REPORT_BUILDER_H_

#include <QString>

#include <vector>

#include "output/report/prepared_report.h"

namespace tolvar::test {

struct TestFirm {
  QString name;
  int count = 0;
  double amount = 0;  // VAT included; the builder splits it into base and VAT at 8 %
};

struct TestTitle {
  QString warehouse = QStringLiteral("Selçuk Ecza Deposu");
  QString pharmacy = QStringLiteral("Güneş Eczanesi");
  QString registry = QStringLiteral("0123456");
  QString gln = QStringLiteral("8680001234567");
};

PreparedReport BuildReport(const std::vector<TestFirm>& firms, const TestTitle& title = {});

// "Firma 001" ... with counts 1, 2, 3 ... and amounts that need both decimals.
std::vector<TestFirm> NumberedFirms(int count);

// The legal note as the report prints it.
QString LegalNoteText();

}  // namespace tolvar::test

#endif  // TOLVAR_TESTS_OUTPUT_REPORT_BUILDER_H_
