// tolvar: the program with its window.
#include <QApplication>
#include <utility>

#include "app/program_window_services.h"
#include "core/settings.h"
#include "ui/application_setup.h"
#include "ui/main_window.h"

// Creates the Qt application before any window exists, reads settings from the environment and
// builds the window services from them, then moves both into the main window, shows it centred and
// runs the event loop.
int main(int argc, char** argv) {
  QApplication application(argc, argv);
  tolvar::SetUpApplication();
  tolvar::Settings settings = tolvar::Settings::FromEnvironment();
  tolvar::WindowServices services = tolvar::ProgramWindowServices(settings);
  tolvar::MainWindow window(std::move(settings), std::move(services));
  window.ShowCentred();
  return QApplication::exec();
}
