// What every program with the window does once its QApplication exists, before any widget is
// made: the number formats and the classic C locale (ui/number_formats.h), the fonts that draw
// every Turkish letter (ui/program_fonts.h) and Qt's own texts in Turkish
// (ui/qt_translations.h). The program, its tools and the window's tests share it, so that they
// all see the same window.
#ifndef TOLVAR_UI_APPLICATION_SETUP_H_
#define TOLVAR_UI_APPLICATION_SETUP_H_

namespace tolvar {

void SetUpApplication();

}  // namespace tolvar

#endif  // TOLVAR_UI_APPLICATION_SETUP_H_
