// The per-firm totals of a calculation as a plain text table (UTF-8), for the terminal.
#ifndef TOLVAR_APP_TOTALS_TEXT_H_
#define TOLVAR_APP_TOTALS_TEXT_H_

#include <string>

#include "core/loss_tables.h"

namespace tolvar {

std::string TotalsText(const LossTables& tables, int vatRate = 8);

}  // namespace tolvar

#endif  // TOLVAR_APP_TOTALS_TEXT_H_
