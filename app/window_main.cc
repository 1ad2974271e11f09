// tolvar: the program with its window.
#include <QApplication>

#include "core/settings.h"
#include "ui/main_window.h"
#include "ui/number_formats.h"
#include "ui/program_fonts.h"
#include "ui/qt_translations.h"

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  // The number formats are set before anything is created that formats numbers.
  tolvar::ApplyProcessNumberFormats();
  tolvar::LoadProgramFonts();
  tolvar::InstallQtTranslations();
  tolvar::MainWindow window(tolvar::Settings::FromEnvironment());
  window.ShowCentred();
  return QApplication::exec();
}
