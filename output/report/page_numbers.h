// Page numbers for an invoice of more than one page: "Sayfa N / M" in the bottom margin of
// every page, centred between the side margins. They stand below the last row a page can hold,
// so they change nothing of where rows go; a one-page invoice gets none.
#ifndef TOLVAR_OUTPUT_REPORT_PAGE_NUMBERS_H_
#define TOLVAR_OUTPUT_REPORT_PAGE_NUMBERS_H_

#include <QString>

#include "output/report/prepared_report.h"

namespace tolvar {

// "Sayfa 2 / 38".
QString PageNumberText(int page, int pages);

// Adds the numbers to `report`'s pages when it has more than one.
void NumberPages(PreparedReport& report);

}  // namespace tolvar

#endif  // TOLVAR_OUTPUT_REPORT_PAGE_NUMBERS_H_
