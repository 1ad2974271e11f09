// Numbers as the program shows them, whatever the user's regional settings: "," groups the
// thousands and "." separates the decimals, so 1234.5 with two decimals is "1,234.50".
#ifndef TOLVAR_CORE_NUMBER_FORMAT_H_
#define TOLVAR_CORE_NUMBER_FORMAT_H_

#include <string>

namespace tolvar {

std::string FormatGrouped(double value, int decimals);

}  // namespace tolvar

#endif  // TOLVAR_CORE_NUMBER_FORMAT_H_
