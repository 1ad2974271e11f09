// tolvar: the program with its window.
#include <QApplication>

#include "core/settings.h"
#include "ui/application_setup.h"
#include "ui/main_window.h"

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  tolvar::SetUpApplication();
  tolvar::MainWindow window(tolvar::Settings::FromEnvironment());
  window.ShowCentred();
  return QApplication::exec();
}
