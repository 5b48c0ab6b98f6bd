// The platform tests need a QApplication (fonts, widgets, printing).
#include <gtest/gtest.h>

#include <QApplication>

#include "Fonts.h"

int main(int argc, char** argv) {
  // Without windows, yet with the system's fonts (offscreen here; on Windows,
  // whose offscreen platform reads no system fonts, the windows platform).
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", qv::WindowlessPlatform());
  QApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
