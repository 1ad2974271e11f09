/*
 * Builds the title and text of the program's message boxes and shows them modally. The title comes
 * from the program file's base name, and error texts are given a closing full stop.
 */
#include "ui/error_report.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QMessageBox>

namespace tolvar {

QString ApplicationTitleOf(const QString& programPath) {
  const QString name = QFileInfo(programPath).completeBaseName();
  if (name.isEmpty()) return name;
  // The first letter as a capital: a title, also where the program file's name is written small.
  return name.left(1).toUpper() + name.mid(1).toLower();
}

QString ApplicationTitle() {
  return ApplicationTitleOf(QCoreApplication::applicationFilePath());
}

QString ErrorReportText(const QString& message) {
  // A '.' is added only when the last character comes after '.' in code order. "okunamadı" becomes
  // "okunamadı.", while a text ending in '.', '!', ')' or a space is left as it is.
  if (!message.isEmpty() && message.back() > QChar(u'.')) return message + u'.';
  return message;
}

void ShowErrorReport(QWidget* parent, const QString& message) {
  QMessageBox box(QMessageBox::Critical, ApplicationTitle(), ErrorReportText(message),
                  QMessageBox::Ok, parent);
  box.exec();
}

void ShowPlainMessage(QWidget* parent, const QString& text) {
  QMessageBox box(QMessageBox::NoIcon, ApplicationTitle(), text, QMessageBox::Ok, parent);
  box.exec();
}

}  // namespace tolvar
