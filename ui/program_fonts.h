// The fonts of the window ("Tahoma") and of the message dialog ("MS Sans Serif"). Where the
// system lacks them (Linux), their metric-compatible twins that Debian's fonts-wine installs
// under /usr/share/wine/fonts are loaded for the program.
#ifndef TOLVAR_UI_PROGRAM_FONTS_H_
#define TOLVAR_UI_PROGRAM_FONTS_H_

#include <QFont>

namespace tolvar {

// Loads the missing fonts; call once after the application object exists. Harmless to repeat.
void LoadProgramFonts();

// "Tahoma" at `points` (8 points is 11 pixels high at 96 dots per inch).
QFont WindowFont(int points = 8, bool bold = false);
// "MS Sans Serif", 8 points.
QFont DialogFont();

}  // namespace tolvar

#endif  // TOLVAR_UI_PROGRAM_FONTS_H_
