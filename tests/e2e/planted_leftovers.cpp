// Planted, run only by tests/wine/kept_server_test.sh: a case that fails and leaves behind the
// program still running with its window, its copy on the clipboard, the primary selection owned,
// a key and a button held down and the pointer moved, for the next case in its kept slot to find
// none of.
#include <gtest/gtest.h>

// After GoogleTest: Xlib's macros (None, ...) would break its headers.
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include "tests/e2e/clipboard_tools.h"
#include "tests/e2e/harness.h"
#include "tests/e2e/x11_internal.h"

namespace e2e {
namespace {

using internal::D;

TEST(PlantedLeftoversTest, LeavesEverythingBehind) {
  // The program, left running, copies: Wine's desktop process, which outlives it, then holds
  // the clipboard.
  const App* left = new App;  // NOLINT(cppcoreguidelines-owning-memory): never ended, as planted
  ASSERT_TRUE(WaitForClipboardBridge(*left));
  ASSERT_TRUE(PutOnSelection("left behind", "UTF8_STRING", "primary"));
  XTestFakeMotionEvent(D(), -1, 1000, 10, CurrentTime);
  XTestFakeButtonEvent(D(), 1, True, CurrentTime);
  XTestFakeKeyEvent(D(), XKeysymToKeycode(D(), XK_Shift_L), True, CurrentTime);
  XSync(D(), False);
  ADD_FAILURE() << "planted: fails, and leaves all this behind";
}

}  // namespace
}  // namespace e2e
