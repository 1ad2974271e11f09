// The window's tests run on the offscreen platform with the program's fonts and number formats.
#include <gtest/gtest.h>

#include <QApplication>

#include "ui/number_formats.h"
#include "ui/program_fonts.h"
#include "ui/qt_translations.h"

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  ::testing::InitGoogleTest(&argc, argv);
  QApplication application(argc, argv);
  tolvar::ApplyProcessNumberFormats();
  tolvar::LoadProgramFonts();
  tolvar::InstallQtTranslations();
  return RUN_ALL_TESTS();
}
