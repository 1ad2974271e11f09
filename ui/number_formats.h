// How the window writes numbers. Whatever the user's regional settings, "," groups the
// thousands and "." separates the decimals: ",0.00;-,0.00" shows 1234.5 as "1,234.50" and
// -1234.5 as "-1,234.50"; "#" shows a whole number without grouping and nothing for 0.
// Money in the grid's default money format takes the currency symbol, its place and the number
// of decimals from the user's regional settings as they were at start-up, written with the same
// separators: under Turkish settings 1234.5678 shows as "1,234.57 TL".
#ifndef TOLVAR_UI_NUMBER_FORMATS_H_
#define TOLVAR_UI_NUMBER_FORMATS_H_

#include <QLocale>
#include <QString>

namespace tolvar {

inline constexpr const char* kMoneyDisplayFormat = ",0.00;-,0.00";
inline constexpr const char* kCountDisplayFormat = "#";
inline constexpr const char* kWholeDisplayFormat = "0";

struct MoneyFormat {
  QString symbol;
  bool symbolAfter = false;
  bool blank = false;  // a blank between amount and symbol
  int decimals = 2;

  // The format of the user's locale. The Turkish lira is written as pharmacies write it on
  // their invoices, "TL" after the amount.
  static MoneyFormat ForLocale(const QLocale& locale);

  QString Format(double value) const;
  // The same as a display format string, for instance ",0.00 \"TL\";-,0.00 \"TL\"".
  QString DisplayFormat() const;
};

// Sets the process-wide conventions: the C conventions for the C library's number formatting
// and character classes (Qt adopts the user's on start-up; see core/classic_locale.h), QLocale's default with "," and ".", and notes the user's
// locale and money format first. Call once, after the application object exists and before the
// window is created.
void ApplyProcessNumberFormats();

// The user's locale and money format as noted at start-up (the system's until then).
const QLocale& UserLocale();
const MoneyFormat& UserMoneyFormat();

// ",0.00;-,0.00"
QString FormatMoney(double value);
// "#": empty for 0.
QString FormatCount(long long value);

}  // namespace tolvar

#endif  // TOLVAR_UI_NUMBER_FORMATS_H_
