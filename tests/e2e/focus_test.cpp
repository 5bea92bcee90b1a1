// The keyboard focus when another window has had it: the control that had the focus gets it
// back when the window is active again, as in a dialog.
#include <gtest/gtest.h>

// After GoogleTest: Xlib's macros (None, ...) would break its headers.
#include <X11/Xlib.h>

#include "tests/e2e/harness.h"
#include "tests/e2e/layout.h"

namespace e2e {
namespace {

// Another program's window, which takes the keyboard focus.
class OtherWindow {
 public:
  OtherWindow() {
    Display* display = XServer::Get().display();
    window_ = XCreateSimpleWindow(display, DefaultRootWindow(display), 600, 500, 100, 100, 0, 0, 0);
    XMapWindow(display, window_);
    XSync(display, False);
  }
  ~OtherWindow() {
    XDestroyWindow(XServer::Get().display(), window_);
    XSync(XServer::Get().display(), False);
  }
  OtherWindow(const OtherWindow&) = delete;
  OtherWindow& operator=(const OtherWindow&) = delete;

  void TakeFocus() const {
    Display* display = XServer::Get().display();
    WaitUntil([&] {
      XWindowAttributes attributes{};
      return XGetWindowAttributes(display, window_, &attributes) != 0 &&
             attributes.map_state == IsViewable;
    });
    ActivateWindow(window_);
  }

 private:
  XWindow window_ = 0;
};

TEST(FocusTest, TheFocusedControlHasTheFocusAgainWhenTheWindowIsActivatedAgain) {
  App app;
  ASSERT_TRUE(WaitUntil([&] { return ShowsPalette(app, 0); }));
  app.Click(kOptionX, kOptionY[1]);  // "Trigger Text Colors" has the focus now
  ASSERT_TRUE(WaitUntil([&] { return ShowsPalette(app, 1); }));
  const OtherWindow other;
  for (int round = 0; round < 2; ++round) {
    other.TakeFocus();
    app.Focus();  // back, as a click on the window's title brings it
    // The radio group's arrow: the other button, if the group has the focus.
    const int palette = round == 0 ? 0 : 1;
    app.Key("Down");
    EXPECT_TRUE(WaitUntil([&] { return ShowsPalette(app, palette); }))
        << "round " << round << ": the arrow key did not reach the radio group";
  }
}

}  // namespace
}  // namespace e2e
