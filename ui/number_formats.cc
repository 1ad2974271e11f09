/*
 * Keeps the user's locale and money format, noted when first asked for and again by
 * ApplyProcessNumberFormats, then sets the process to the classic C conventions and an English
 * (United States) QLocale default. MoneyFormat derives symbol, placement, blank and decimals from
 * a locale, with a fixed answer for Turkish settings, and writes amounts or the matching display
 * format string with "," grouping and "." decimals.
 */
#include "ui/number_formats.h"

#include <QRegularExpression>
#include <cmath>

#include "core/classic_locale.h"
#include "core/number_format.h"

namespace tolvar {
namespace {

struct UserConventions {
  QLocale locale = QLocale::system();
  // Initialised from the locale member, which is declared first and so is already set.
  MoneyFormat money = MoneyFormat::ForLocale(locale);
};

UserConventions& Conventions() {
  // Built on first use, so the first call to UserLocale, UserMoneyFormat or
  // ApplyProcessNumberFormats notes the system locale.
  static UserConventions conventions;
  return conventions;
}

}  // namespace

MoneyFormat MoneyFormat::ForLocale(const QLocale& locale) {
  MoneyFormat format;
  if (locale.language() == QLocale::Turkish || locale.territory() == QLocale::Turkey) {
    format.symbol = QStringLiteral("TL");
    format.symbolAfter = true;
    format.blank = true;
    format.decimals = 2;
    return format;
  }
  format.symbol = locale.currencySymbol(QLocale::CurrencySymbol);
  // Place and decimals from how the locale writes one unit of its currency.
  const QString sample = locale.toCurrencyString(1.0);
  const QString decimal = locale.decimalPoint();
  const qsizetype point = sample.indexOf(decimal);
  // A sample without the locale's decimal point means no decimals.
  if (point < 0) {
    format.decimals = 0;
  } else {
    int digits = 0;
    for (qsizetype i = point + decimal.size(); i < sample.size() && sample[i].isDigit(); ++i) {
      ++digits;
    }
    format.decimals = digits;
  }
  if (!format.symbol.isEmpty()) {
    const qsizetype at = sample.indexOf(format.symbol);
    const qsizetype one = sample.indexOf(QLocale(locale).toString(1));
    // The symbol goes after the amount when it is found later in the sample than the locale's way
    // of writing "1".
    format.symbolAfter = at > one;
    const QChar between = format.symbolAfter ? (at > 0 ? sample[at - 1] : QChar())
                                             : (at + format.symbol.size() < sample.size()
                                                    ? sample[at + format.symbol.size()]
                                                    : QChar());
    // The character between symbol and amount decides the blank; a missing character counts as no
    // blank.
    format.blank = between.isSpace();
  }
  return format;
}

QString MoneyFormat::Format(double value) const {
  const QString amount = QString::fromStdString(FormatGrouped(std::fabs(value), decimals));
  // When the written amount has no digit from 1 to 9, no minus is added, so a small negative value
  // written as zero shows without a sign.
  const bool negative = value < 0 && amount.contains(QRegularExpression(QStringLiteral("[1-9]")));
  const QString gap = blank ? QStringLiteral(" ") : QString();
  QString text;
  if (symbol.isEmpty()) {
    text = amount;
  } else if (symbolAfter) {
    text = amount + gap + symbol;
  } else {
    text = symbol + gap + amount;
  }
  return negative ? u'-' + text : text;
}

QString MoneyFormat::DisplayFormat() const {
  QString number = QStringLiteral(",0");
  // Two decimals with "TL" after and a blank give ",0.00 \"TL\";-,0.00 \"TL\"".
  if (decimals > 0) number += u'.' + QString(decimals, u'0');
  QString positive = number;
  if (!symbol.isEmpty()) {
    const QString quoted = u'"' + symbol + u'"';
    const QString gap = blank ? QStringLiteral(" ") : QString();
    positive = symbolAfter ? number + gap + quoted : quoted + gap + number;
  }
  return positive + QStringLiteral(";-") + positive;
}

void ApplyProcessNumberFormats() {
  // Notes the user's locale and money format again before the process conventions are changed
  // below.
  Conventions() = UserConventions{};
  // The C library's number formats and character classes go back to the classic ones, which
  // the libraries underneath (the database client, the workbook writer) need.
  PinClassicLocale();
  QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
}

const QLocale& UserLocale() { return Conventions().locale; }
const MoneyFormat& UserMoneyFormat() { return Conventions().money; }

QString FormatMoney(double value) {
  return QString::fromStdString(FormatGrouped(value, 2));
}

QString FormatCount(long long value) {
  // Zero gives an empty string, as the "#" format shows nothing for 0.
  return value == 0 ? QString() : QString::number(value);
}

}  // namespace tolvar
