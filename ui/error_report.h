// The plain message box and the general error report, both captioned with the application
// title.
#ifndef TOLVAR_UI_ERROR_REPORT_H_
#define TOLVAR_UI_ERROR_REPORT_H_

#include <QString>

class QWidget;

namespace tolvar {

// The program file's name without folder and extension, the first character a capital and
// every other one small ("TOLVAR.EXE" and "tolvar" give "Tolvar").
QString ApplicationTitle();
QString ApplicationTitleOf(const QString& programPath);

// The error's message with a full stop added when its last character comes after "." in
// character-code order (a letter or digit gets ".", "!" or ")" or "." does not).
QString ErrorReportText(const QString& message);

// The modal error box of an error no command handles: error icon, the standard OK button (in
// Turkish, "Tamam", once Qt's translations are installed).
void ShowErrorReport(QWidget* parent, const QString& message);

// The platform's plain notice: no icon, no beep, the standard OK button, centred on the screen.
void ShowPlainMessage(QWidget* parent, const QString& text);

}  // namespace tolvar

#endif  // TOLVAR_UI_ERROR_REPORT_H_
