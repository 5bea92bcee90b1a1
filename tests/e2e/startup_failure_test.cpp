// A Windows start that fails (here: a build whose drawing surfaces get no pixel store) shows
// the reason in a message box and ends with status 1 once it is dismissed, instead of waiting
// in a message loop with no window.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "tests/e2e/clipboard_tools.h"
#include "tests/e2e/harness.h"
#include "tests/e2e/layout.h"

namespace e2e {
namespace {

TEST(StartupFailureTest, AFailedStartShowsWhyAndEndsWithStatus1) {
  if (Target().startup_fault.empty()) {
    GTEST_SKIP() << "needs the Windows build with a planted start-up fault "
                    "(--hueplate-startup-fault)";
  }
  App box(Target().startup_fault);  // the message box carries the program's name as its title
  EXPECT_NE(box.Size(), kWindowSize) << "the program's window, not a message box";
  EXPECT_TRUE(box.Running()) << "ended before anyone read why";
  box.Focus();
  box.Key("Return");  // the box's one button: OK
  EXPECT_EQ(box.WaitForExit(10000ms), 1);
}

// At a scale of one dot per inch (LogPixels 1) a drawing surface has no pixels: the box says
// that, not some earlier call's error.
TEST(StartupFailureTest, AScaleThatLeavesNoPixelsIsTheReasonGiven) {
  if (!Target().wine || Target().msaa_client.empty()) {
    GTEST_SKIP() << "the Windows build under Wine, with its accessibility client";
  }
  setenv("HUEPLATE_WINE_DPI", "1", 1);  // the program and the client, in that prefix
  App box;
  const std::string said = Shell(Target().msaa_client + " 2>/dev/null").value_or("");
  unsetenv("HUEPLATE_WINE_DPI");
  EXPECT_NE(said.find("scale (1 dots per inch) a drawing surface has no pixels"), std::string::npos)
      << said;
  box.Focus();
  box.Key("Return");
  EXPECT_EQ(box.WaitForExit(10000ms), 1);
}

}  // namespace
}  // namespace e2e
