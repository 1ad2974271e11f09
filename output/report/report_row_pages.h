// Which page of a prepared report prints each invoice row: the page that holds the row's
// number and its firm name side by side (at the same height). Writers that work from the rows
// use it to break their pages where the report's pages break.
#ifndef TOLVAR_OUTPUT_REPORT_REPORT_ROW_PAGES_H_
#define TOLVAR_OUTPUT_REPORT_REPORT_ROW_PAGES_H_

#include <vector>

#include "output/report/prepared_report.h"

namespace tolvar {

// One page index per row of `report.rows`, never decreasing. A row that no page shows is given
// the page of the row before it (the first page for the first row).
std::vector<int> RowPages(const PreparedReport& report);

}  // namespace tolvar

#endif  // TOLVAR_OUTPUT_REPORT_REPORT_ROW_PAGES_H_
