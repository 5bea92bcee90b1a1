// Copies asked for faster than a busy clipboard lets them through: they join the one that
// waits, the window answers the user all the while, and one failed burst alerts once.
#include <gtest/gtest.h>

// After GoogleTest: Xlib's macros (None, ...) would break its headers.
#include <X11/Xlib.h>
#include <X11/extensions/Xfixes.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <stdexcept>
#include <string>
#include <thread>

#include "tests/e2e/clipboard_tools.h"
#include "tests/e2e/harness.h"
#include "tests/e2e/layout.h"

namespace e2e {
namespace {

// An X client that takes the clipboard back the moment anyone else has it, and always with a
// later time than the program's last input, so the program's requests are refused.
class ClipboardTaker {
 public:
  ClipboardTaker() : display_(XOpenDisplay(XServer::Get().name().c_str())) {
    if (display_ == nullptr) {
      throw std::runtime_error("cannot open the display");
    }
    window_ = XCreateSimpleWindow(display_, DefaultRootWindow(display_), 0, 0, 1, 1, 0, 0, 0);
    clipboard_ = XInternAtom(display_, "CLIPBOARD", False);
    int event_base = 0;
    int error_base = 0;
    if (XFixesQueryExtension(display_, &event_base, &error_base) == 0) {
      throw std::runtime_error("no XFixes: changes of the clipboard's owner cannot be seen");
    }
    Take();
    // Every change of owner is reported, however short it was.
    XFixesSelectSelectionInput(display_, window_, clipboard_, XFixesSetSelectionOwnerNotifyMask);
    thread_ = std::thread([this, event_base] {
      while (!stop_) {
        Take();
        while (XPending(display_) > 0) {
          XEvent event;
          XNextEvent(display_, &event);
          if (event.type == event_base + XFixesSelectionNotify &&
              reinterpret_cast<XFixesSelectionNotifyEvent*>(&event)->owner != window_) {
            lost_ = true;
          }
        }
      }
    });
  }
  ~ClipboardTaker() {
    stop_ = true;
    thread_.join();
    XCloseDisplay(display_);
  }
  ClipboardTaker(const ClipboardTaker&) = delete;
  ClipboardTaker& operator=(const ClipboardTaker&) = delete;

  bool EverLost() const { return lost_; }  // someone else held it for a moment

 private:
  void Take() {
    XSetSelectionOwner(display_, clipboard_, window_, CurrentTime);
    XSync(display_, False);
  }

  Display* display_;
  XWindow window_ = 0;
  Atom clipboard_ = 0;
  std::atomic<bool> stop_{false};
  std::atomic<bool> lost_{false};
  std::thread thread_;
};

// Keeps the clipboard busy while `during` runs: on Linux another X client, under Wine another
// Windows program holding it open for three seconds. Returns whether a copy may have landed.
bool WhileTheClipboardIsBusy(const std::function<void()>& during) {
  if (Target().wine) {
    HoldClipboard(3000, during);
    return false;
  }
  const ClipboardTaker taker;
  during();
  return taker.EverLost();
}

TEST(QueuedCopiesTest, JoinTheWaitingCopyAndLeaveTheWindowAnswering) {
  App app;
  ASSERT_TRUE(ShowsFirstPicture(app));
  ASSERT_TRUE(WaitForClipboardBridge(app));
  BellWatch bell;
  std::chrono::milliseconds answered{-1};
  const bool landed = WhileTheClipboardIsBusy([&] {
    app.Focus();
    app.Type(std::string(30, 'c'));
    const auto clicked = std::chrono::steady_clock::now();
    ClickSwatch(app, 3);
    if (WaitUntil([&] { return Marked(app, 3); }, 5000ms)) {
      answered = std::chrono::duration_cast<std::chrono::milliseconds>(
          std::chrono::steady_clock::now() - clicked);
    }
    // The waiting copy gives up within its second and alerts; nothing follows it.
    WaitUntil([&] { return bell.Rings() > 0; }, 3000ms);
    EXPECT_FALSE(WaitUntil([&] { return bell.Rings() > 1; }, 1500ms));
  });
  RecordProperty("answered_ms", std::to_string(answered.count()));
  RecordProperty("rings", std::to_string(bell.Rings()));
  RecordProperty("landed", landed ? "yes" : "no");
  EXPECT_GE(answered.count(), 0) << "the click was never answered";
  EXPECT_LE(answered.count(), 1500) << "the click waited for the queued copies";
  if (landed) {
    EXPECT_LE(bell.Rings(), 1);  // a try got through between the other client's takes
  } else {
    EXPECT_EQ(bell.Rings(), 1);
  }
  EXPECT_TRUE(app.Running());
}

}  // namespace
}  // namespace e2e
