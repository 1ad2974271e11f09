// The rounding that a table's currency fields apply to every amount they store.
#ifndef TOLVAR_CORE_CURRENCY_ROUNDING_H_
#define TOLVAR_CORE_CURRENCY_ROUNDING_H_

namespace tolvar {

// Rounds a money amount to four decimals, a value exactly halfway going to the even neighbour.
double RoundCurrency(double value);

}  // namespace tolvar

#endif  // TOLVAR_CORE_CURRENCY_ROUNDING_H_
