// The plain message box and the general error report, both captioned with the application
// title.
#ifndef TOLVAR_UI_ERROR_REPORT_H_
#define TOLVAR_UI_ERROR_REPORT_H_

#include <QString>

class QWidget;

namespace tolvar {

// The program file's name without folder and extension, every character after the first in
// lower case ("TOLVAR.EXE" gives "Tolvar", "tolvar" stays "tolvar").
QString ApplicationTitle();
QString ApplicationTitleOf(const QString& programPath);

// The error's message with a full stop added when its last character comes after "." in
// character-code order (a letter or digit gets ".", "!" or ")" or "." does not).
QString ErrorReportText(const QString& message);

// The modal error box of an error no command handles: error icon, one OK button.
void ShowErrorReport(QWidget* parent, const QString& message);

// The platform's plain notice: no icon, no beep, one "OK" button, centred on the screen.
void ShowPlainMessage(QWidget* parent, const QString& text);

}  // namespace tolvar

#endif  // TOLVAR_UI_ERROR_REPORT_H_
