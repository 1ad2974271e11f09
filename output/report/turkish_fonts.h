// Fonts that draw every Turkish letter. Some fonts that stand in for the ones the window and the
// report name have no glyph for a Turkish letter, or an empty one: the Tahoma that Debian's
// fonts-wine installs draws "İ" as a gap. The program picks, once, fonts that do draw them.
// Needs a QGuiApplication.
#ifndef TOLVAR_OUTPUT_REPORT_TURKISH_FONTS_H_
#define TOLVAR_OUTPUT_REPORT_TURKISH_FONTS_H_

#include <QString>
#include <QStringList>

namespace tolvar {

// The letters checked: İıŞşĞğÇçÖöÜü.
QString TurkishLetters();

// True when the font that `family` (regular, or bold) resolves to is that family itself, not a
// stand-in the system chose, and draws each Turkish letter with a glyph of its own: a glyph
// that exists and has ink; "İ" is "I" with a dot (the same body and advance, a higher top).
bool DrawsTurkishLetters(const QString& family, bool bold = false);

// True when the family's bold is a bold of its own, wider than its regular (some stand-ins
// carry a bold file that draws the regular letters).
bool HasRealBold(const QString& family);

// The first of `candidates` that draws the Turkish letters in regular and bold and has a real
// bold; the families
// that fall back when the wanted one does not: Tahoma where it is the real one, then Liberation
// Sans and DejaVu Sans. Remembered per list for the life of the process.
QString FamilyWithTurkishLetters(const QStringList& candidates);

// `family` when it draws the Turkish letters, else the first fallback that does (the report's
// "Arial" becomes Liberation Sans, its metric twin, where Arial itself is missing).
QString TurkishCapableFamily(const QString& family);

}  // namespace tolvar

#endif  // TOLVAR_OUTPUT_REPORT_TURKISH_FONTS_H_
