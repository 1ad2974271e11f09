// The core's Turkish order against an independent one: ICU's Turkish collation through
// QCollator, case significant, on random names of Turkish letters, marks, digits and blanks.
#include <gtest/gtest.h>

#include <QCollator>
#include <QLocale>
#include <QString>

#include <random>

#include "core/turkish_collation.h"
#include "output/unicode_text.h"

namespace tolvar {
namespace {

int Sign(int value) { return (value > 0) - (value < 0); }

TEST(TurkishOrder, AgreesWithIcuTurkishCollation) {
  QCollator icu(QLocale(QLocale::Turkish, QLocale::Turkey));
  icu.setCaseSensitivity(Qt::CaseSensitive);
  icu.setNumericMode(false);
  if (icu.compare(QStringLiteral("ç"), QStringLiteral("d")) >= 0) {
    GTEST_SKIP() << "Qt collates without ICU here";
  }
  const QString alphabet = QStringLiteral("aAbcCçÇdeEgGğĞhıIiİkmnoOöÖsşŞuUüÜyzZâîû019 .-&");
  std::mt19937 random(20121);
  std::uniform_int_distribution<int> length(0, 6);
  std::uniform_int_distribution<qsizetype> letter(0, alphabet.size() - 1);
  const auto name = [&] {
    QString text;
    for (int i = length(random); i > 0; --i) text += alphabet.at(letter(random));
    return text;
  };
  int disagreements = 0;
  for (int i = 0; i < 20000; ++i) {
    QString a = name();
    QString b = name();
    // Often the same name but for a letter, so that marks and case decide.
    if (i % 2 == 0 && !a.isEmpty()) {
      b = a;
      b[letter(random) % b.size()] = alphabet.at(letter(random));
    }
    const int expected = Sign(icu.compare(a, b));
    const int got = Sign(CompareTurkish(ToCp1254(a), ToCp1254(b)));
    if (got != expected && ++disagreements <= 10) {
      ADD_FAILURE() << '"' << a.toStdString() << "\" vs \"" << b.toStdString() << "\": ICU "
                    << expected << ", ours " << got;
    }
  }
  EXPECT_EQ(disagreements, 0);
}

}  // namespace
}  // namespace tolvar
