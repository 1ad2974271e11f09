/*
 * Translates the window's display formats into Excel number format strings and estimates how wide
 * a number prints in a given format. Both split a format into sections at semicolons that stand
 * outside quotes. The translation rewrites each section on its own and joins them again. The width
 * estimate reads only the first section.
 */
#include "output/xls/excel_number_format.h"

#include <QStringList>

#include <charconv>
#include <cmath>

namespace tolvar {
namespace {

bool IsDigitPlaceholder(QChar c) { return c == u'0' || c == u'#'; }

// The sections of a format, split at ";" outside quotes.
QStringList Sections(const QString& format) {
  QStringList sections;
  QString current;
  QChar quote;
  for (QChar c : format) {
    // A literal opened by one quote character is closed only by the same character, so a ';' or
    // the other quote inside it stays part of the section.
    if (!quote.isNull()) {
      if (c == quote) quote = QChar();
    } else if (c == u'"' || c == u'\'') {
      quote = c;
    } else if (c == u';') {
      sections << current;
      // continue keeps the ';' itself out of both sections; an empty format still yields one empty
      // section.
      current.clear();
      continue;
    }
    current += c;
  }
  sections << current;
  return sections;
}

QString ExcelSection(const QString& section) {
  // Literals to double quotes, thousands commas noted and removed.
  QString plain;
  bool grouped = false;
  QChar quote;
  for (QChar c : section) {
    if (!quote.isNull()) {
      if (c == quote) {
        quote = QChar();
        plain += u'"';
      } else if (c == u'"') {
        plain += QStringLiteral("\\\"");
      } else {
        plain += c;
      }
    } else if (c == u'"' || c == u'\'') {
      quote = c;
      plain += u'"';
    } else if (c == u',') {
      // The comma is dropped wherever it stands and only recorded; its position in the section
      // does not matter.
      grouped = true;
    } else {
      plain += c;
    }
  }
  // An unclosed literal is closed here, so the output's quotes always come in pairs.
  if (!quote.isNull()) plain += u'"';
  if (!grouped) return plain;

  // The integer part is the first run of digit placeholders outside quotes; Excel groups when
  // a comma stands inside it, so it becomes at least "#,##0".
  int begin = -1;
  int end = -1;
  bool inQuote = false;
  for (int i = 0; i < plain.size(); ++i) {
    const QChar c = plain[i];
    // A backslash-escaped quote does not toggle the state, so the literal's inner quotes never
    // count as placeholders.
    if (c == u'"' && (i == 0 || plain[i - 1] != u'\\')) inQuote = !inQuote;
    if (inQuote) continue;
    if (IsDigitPlaceholder(c)) {
      if (begin < 0) begin = i;
      end = i + 1;
    } else if (begin >= 0) {
      break;
    }
  }
  if (begin < 0) return plain;
  QString digits = plain.mid(begin, end - begin);
  while (digits.size() < 4) digits.prepend(u'#');
  digits.insert(digits.size() - 3, u',');
  return plain.left(begin) + digits + plain.mid(end);
}

}  // namespace

QString ExcelNumberFormat(const QString& displayFormat) {
  if (displayFormat.isEmpty()) return QString();
  QStringList sections = Sections(displayFormat);
  for (QString& section : sections) section = ExcelSection(section);
  return sections.join(u';');
}

int ShownNumberLength(double value, const QString& displayFormat) {
  if (!std::isfinite(value)) return 6;
  const QString first = Sections(displayFormat).first();
  int decimals = 0;
  const qsizetype point = first.indexOf(u'.');
  if (point >= 0) {
    // Counts the placeholders directly after the first '.': "0.00" gives 2, and "#" gives 0.
    for (qsizetype i = point + 1; i < first.size() && IsDigitPlaceholder(first[i]); ++i) {
      ++decimals;
    }
  } else if (displayFormat.isEmpty()) {
    decimals = value == std::floor(value) ? 0 : 4;  // general: as many as matter, about
  }
  char buffer[400];
  const auto result =
      std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value), std::chars_format::fixed,
                    decimals);
  // A failed conversion is counted as 20 characters.
  const int length = result.ec == std::errc() ? static_cast<int>(result.ptr - buffer) : 20;
  const int integerDigits = decimals > 0 ? length - decimals - 1 : length;
  int shown = length + (value < 0 ? 1 : 0);
  // For 1234.5 with ",0.00": to_chars gives "1234.50", so length is 7 and integerDigits is 4;
  // adding (4 - 1) / 3 = 1 grouping comma gives 8.
  if (first.contains(u',')) shown += (integerDigits - 1) / 3;
  int literal = 0;
  bool inQuote = false;
  // Each character inside quotes adds one to the width; the quote marks themselves do not count.
  for (QChar c : first) {
    if (c == u'"' || c == u'\'') {
      inQuote = !inQuote;
    } else if (inQuote) {
      ++literal;
    }
  }
  return shown + literal;
}

}  // namespace tolvar
