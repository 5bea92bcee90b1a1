// A mark the harness shows and hides in a corner of the screen, to tell when the screen has
// been painted anew: at once by the X server alone, a frame later under a compositing window
// manager. It is a window of the test's own X server even where the programs go to a Wayland
// desktop's Xwayland: there GNOME 43 moved the keyboard away from the program for a while when
// an X window of the harness showed and went, and the compositor's output is a window of the
// test's X server anyway.
#include <X11/Xutil.h>

#include <optional>
#include <stdexcept>

#include "tests/e2e/harness.h"
#include "tests/e2e/x11_internal.h"

namespace e2e {

using namespace internal;

namespace {

// Two pixels square, three in from the bottom right corner of the screen: apart from every
// window the tests show, and from the corner where some park the pointer. An override-redirect
// window, which no window manager takes on or gives the keyboard to.
constexpr int kMarkSize = 2;
constexpr int kMarkInset = 3;

class FrameMark {
 public:
  FrameMark()
      : display_(D()),
        x_(DisplayWidth(display_, DefaultScreen(display_)) - kMarkInset),
        y_(DisplayHeight(display_, DefaultScreen(display_)) - kMarkInset) {
    XSetWindowAttributes attributes{};
    attributes.override_redirect = True;
    window_ = XCreateWindow(display_, DefaultRootWindow(display_), x_, y_, kMarkSize, kMarkSize, 0,
                            CopyFromParent, InputOutput, nullptr, CWOverrideRedirect, &attributes);
  }
  // Whether the mark is still the harness's on the test's X server.
  bool Current() const {
    XWindowAttributes attributes{};
    return display_ == D() && XGetWindowAttributes(display_, window_, &attributes) != 0;
  }

  // Shows the mark in a colour the screen does not have there, until the screen shows it; then
  // hides it, until the screen no longer shows it.
  void ShowAndHide() const {
    const Rgb mark = Inverse(Shot(x_, y_, 1, 1).At(x_, y_));
    XSetWindowBackground(display_, window_,
                         (static_cast<unsigned long>(mark.r) << 16U) |
                             (static_cast<unsigned long>(mark.g) << 8U) |
                             static_cast<unsigned long>(mark.b));
    XMapRaised(display_, window_);
    XSync(display_, False);
    if (!WaitUntil([&] { return Shown() == mark; })) {
      throw std::runtime_error("the screen never showed the harness's mark: nothing paints it");
    }
    XUnmapWindow(display_, window_);
    XSync(display_, False);
    if (!WaitUntil([&] { return Shown() != mark; })) {
      throw std::runtime_error("the screen kept showing the harness's mark after it was hidden");
    }
  }

 private:
  Rgb Shown() const { return Shot(x_, y_, 1, 1).At(x_, y_); }

  Display* display_;
  int x_, y_;
  Window window_ = 0;
};

}  // namespace

void WaitForFreshFrames() {
  if (D() == nullptr) {  // the X server is gone
    return;
  }
  // Made anew when the X server was ended and another started.
  static std::optional<FrameMark> mark;
  if (!mark || !mark->Current()) {
    mark.emplace();
  }
  mark->ShowAndHide();
}

}  // namespace e2e
