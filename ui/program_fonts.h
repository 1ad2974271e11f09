// The fonts of the window ("Tahoma") and of the message dialog ("MS Sans Serif"). Where the
// system lacks them (Linux), their metric-compatible twins that Debian's fonts-wine installs
// under /usr/share/wine/fonts are loaded for the program. A font that does not draw every
// Turkish letter (those twins draw "İ" as a gap) gives way to the first of Tahoma, Liberation
// Sans and DejaVu Sans that does (see output/turkish_fonts.h).
#ifndef TOLVAR_UI_PROGRAM_FONTS_H_
#define TOLVAR_UI_PROGRAM_FONTS_H_

#include <QFont>

namespace tolvar {

// Loads the missing fonts; call once after the application object exists. Harmless to repeat.
void LoadProgramFonts();

// The window's family: Tahoma, or the first fallback that draws the Turkish letters.
QString WindowFamily();
// The message dialog's family: MS Sans Serif, or the first fallback as above.
QString DialogFamily();

// The window's family at `points` (8 points is 11 pixels high at 96 dots per inch).
QFont WindowFont(int points = 8, bool bold = false);
// The dialog's family, 8 points.
QFont DialogFont();

}  // namespace tolvar

#endif  // TOLVAR_UI_PROGRAM_FONTS_H_
