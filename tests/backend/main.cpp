// Backend tests need one Qt application for the whole run; offscreen and on the suite's fonts
// unless told otherwise.
#include <gtest/gtest.h>

#include <QApplication>
#include <cstdlib>

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  setenv("FONTCONFIG_FILE", HUEPLATE_FONTS_CONF, 0);
  testing::InitGoogleTest(&argc, argv);
  // CTest lists the tests with no environment of theirs: no application, which would make its
  // runtime folder in /tmp.
  if (GTEST_FLAG_GET(list_tests)) {
    return RUN_ALL_TESTS();
  }
  const QApplication application(argc, argv);
  return RUN_ALL_TESTS();
}
