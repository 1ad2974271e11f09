// The window's tests run on the offscreen platform, set up as the program sets itself up: its
// number formats, fonts and Qt's Turkish texts.
#include <gtest/gtest.h>

#include <QApplication>

#include "ui/application_setup.h"

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  ::testing::InitGoogleTest(&argc, argv);
  QApplication application(argc, argv);
  tolvar::SetUpApplication();
  return RUN_ALL_TESTS();
}
