// The fonts the window and the report draw with must draw every Turkish letter, "İ" above all:
// a stand-in font that lacks it shows "DERMALİ N", a dotless capital and a gap.
#include "output/report/turkish_fonts.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>

#include "output/report/report_text_metrics.h"

namespace tolvar {
namespace {

// The smallest rectangle around what `text` paints in `font` (in pixels); empty for no ink.
QRect InkBox(const QFont& font, const QString& text, int* inkPixels = nullptr) {
  QImage image(400, 200, QImage::Format_Grayscale8);
  image.fill(255);
  {
    QPainter painter(&image);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(QPointF(20, 140), text);
  }
  QRect box;
  int count = 0;
  for (int y = 0; y < image.height(); ++y) {
    const uchar* line = image.constScanLine(y);
    for (int x = 0; x < image.width(); ++x) {
      if (line[x] < 128) {
        box |= QRect(x, y, 1, 1);
        ++count;
      }
    }
  }
  if (inkPixels != nullptr) *inkPixels = count;
  return box;
}

// "İ" is drawn as "I" with a dot: the same body, ink above it, and "LİN" as wide as "LIN".
void ExpectDottedCapital(const QFont& font) {
  SCOPED_TRACE(font.family().toStdString() + (font.bold() ? " bold" : ""));
  const QRect dotted = InkBox(font, QStringLiteral("İ"));
  const QRect plain = InkBox(font, QStringLiteral("I"));
  ASSERT_FALSE(plain.isEmpty());
  ASSERT_FALSE(dotted.isEmpty()) << "no glyph for İ";
  EXPECT_LT(dotted.top(), plain.top() - 2) << "İ has no dot";
  EXPECT_NEAR(dotted.width(), plain.width(), 2);
  EXPECT_EQ(dotted.bottom(), plain.bottom());
  const QFontMetricsF metrics(font);
  EXPECT_NEAR(metrics.horizontalAdvance(QStringLiteral("İ")),
              metrics.horizontalAdvance(QStringLiteral("I")), 1.0);
}

QFont Sized(const QString& family, bool bold) {
  QFont font(family);
  font.setPixelSize(48);
  font.setBold(bold);
  return font;
}

TEST(TurkishFonts, TheChosenFamiliesDrawTheDottedCapitalInRegularAndBold) {
  const QString window = FamilyWithTurkishLetters(
      {QStringLiteral("Tahoma"), QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")});
  const QString report = TurkishCapableFamily(QStringLiteral("Arial"));
  for (const QString& family : {window, report}) {
    for (bool bold : {false, true}) ExpectDottedCapital(Sized(family, bold));
    // Bold is drawn bold: clearly more ink than regular.
    int regular = 0, bold = 0;
    InkBox(Sized(family, false), QStringLiteral("Zarar Listesini Hesapla"), &regular);
    InkBox(Sized(family, true), QStringLiteral("Zarar Listesini Hesapla"), &bold);
    EXPECT_GT(bold, regular * 6 / 5) << family.toStdString();
  }
  // The report's fonts as the layout makes them.
  for (bool bold : {false, true}) {
    PageFont font;
    font.family = QStringLiteral("Arial");
    font.bold = bold;
    ExpectDottedCapital(ReportFont(font, 36));
  }
}

// The stand-in Tahoma of Debian's fonts-wine draws "İ" with the body of a small "i" and the
// advance of the capital: the check must refuse it, so that the window never uses it.
TEST(TurkishFonts, RefusesAFontWhoseDottedCapitalIsAStandIn) {
  const QString file = QStringLiteral("/usr/share/wine/fonts/tahoma.ttf");
  if (!QFile::exists(file)) GTEST_SKIP() << "no fonts-wine Tahoma here";
  const int id = QFontDatabase::addApplicationFont(file);
  ASSERT_GE(id, 0);
  const QStringList families = QFontDatabase::applicationFontFamilies(id);
  ASSERT_FALSE(families.isEmpty());
  EXPECT_FALSE(DrawsTurkishLetters(families.front()));
  EXPECT_NE(FamilyWithTurkishLetters({families.front(), QStringLiteral("DejaVu Sans")}),
            families.front());
  // What the user would have seen: a narrow "İ" in the room of a wide "I", a gap after it.
  const QRect dotted = InkBox(Sized(families.front(), false), QStringLiteral("İ"));
  const QRect plain = InkBox(Sized(families.front(), false), QStringLiteral("I"));
  EXPECT_GT(std::abs(dotted.width() - plain.width()), 2);
}

TEST(TurkishFonts, AFamilyTheSystemDoesNotHaveIsNotTaken) {
  EXPECT_FALSE(DrawsTurkishLetters(QStringLiteral("No Such Family 8f3a")));
  EXPECT_EQ(FamilyWithTurkishLetters({QStringLiteral("No Such Family 8f3a"),
                                      QStringLiteral("DejaVu Sans")}),
            QStringLiteral("DejaVu Sans"));
}

}  // namespace
}  // namespace tolvar
