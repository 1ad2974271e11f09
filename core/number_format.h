// Numbers as the program shows them, whatever the user's regional settings: "," groups the
// thousands and "." separates the decimals, so 1234.5 with two decimals is "1,234.50".
#ifndef TOLVAR_CORE_NUMBER_FORMAT_H_
#define TOLVAR_CORE_NUMBER_FORMAT_H_

#include <cstdint>
#include <string>

namespace tolvar {

std::string FormatGrouped(double value, int decimals);

// An amount as invoices print it, in whole kuruş (hundredths of a lira): the exact value of the
// double, not its shortest decimal form, rounded half away from zero. 0.125 is 13 kuruş and
// 1.005 (stored a little below) 100. Sums of printed amounts are sums of these integers, so they
// add up to the last kuruş. Not a number gives 0; magnitudes beyond 9e16 lira are clamped.
std::int64_t RoundToKurus(double value);
// Kuruş with two decimals and grouped thousands: 941977 is "9,419.77", -5 is "-0.05".
std::string FormatKurus(std::int64_t kurus);

}  // namespace tolvar

#endif  // TOLVAR_CORE_NUMBER_FORMAT_H_
