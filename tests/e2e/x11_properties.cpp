// Window properties, requests to the window manager, and the keyboard focus.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>

#include "tests/e2e/harness.h"
#include "tests/e2e/x11_internal.h"

namespace e2e {

using namespace internal;

namespace internal {

// Reads a window property whole and hands its items to `use` (format 8, 16 or 32).
void ReadProperty(Display* display, Window window, const char* name,
                  const std::function<void(int, const unsigned char*, unsigned long)>& use) {
  Atom type = 0;
  int format = 0;
  unsigned long count = 0;
  unsigned long after = 0;
  unsigned char* data = nullptr;
  if (XGetWindowProperty(display, window, XInternAtom(display, name, False), 0, 1 << 20, False,
                         AnyPropertyType, &type, &format, &count, &after, &data) == Success &&
      data != nullptr) {
    use(format, data, count);
    XFree(data);
  }
}

Window ParentOf(Display* display, Window window) {
  Window root = 0;
  Window parent = 0;
  Window* children = nullptr;
  unsigned count = 0;
  if (XQueryTree(display, window, &root, &parent, &children, &count) == 0) {
    return 0;
  }
  if (children != nullptr) {
    XFree(children);
  }
  return parent;
}

std::vector<long> Cardinals(Display* display, Window window, const char* name) {
  std::vector<long> items;
  ReadProperty(display, window, name,
               [&](int format, const unsigned char* data, unsigned long count) {
                 if (format == 32) {
                   const auto* longs = reinterpret_cast<const long*>(data);
                   items.assign(longs, longs + count);
                 }
               });
  return items;
}

void SendClientMessage(Display* display, Window destination, long mask, Window window,
                       const char* type, const std::array<long, 5>& data) {
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = XInternAtom(display, type, False);
  event.xclient.format = 32;
  for (std::size_t i = 0; i < data.size(); ++i) {
    event.xclient.data.l[i] = data[i];
  }
  XSendEvent(display, destination, False, mask, &event);
}

}  // namespace internal

std::vector<long> CardinalProperty(XWindow window, const char* name) {
  return Cardinals(C(), window, name);
}

std::string TextProperty(XWindow window, const char* name) {
  std::string text;
  ReadProperty(C(), window, name, [&](int format, const unsigned char* data, unsigned long count) {
    if (format == 8) {
      text.assign(reinterpret_cast<const char*>(data), count);
    }
  });
  return text;
}

void AskWindowManager(XWindow window, const char* message, const std::array<long, 5>& data) {
  SendClientMessage(C(), DefaultRootWindow(C()), SubstructureRedirectMask | SubstructureNotifyMask,
                    window, message, data);
  XSync(C(), False);
}

long AtomNamed(const char* name) { return static_cast<long>(XInternAtom(C(), name, False)); }

bool HasAtom(const std::vector<long>& atoms, const char* name) {
  return std::find(atoms.begin(), atoms.end(), AtomNamed(name)) != atoms.end();
}

bool HasInputFocus(XWindow window) {
  Window focus = 0;
  int revert = 0;
  XGetInputFocus(C(), &focus, &revert);
  const Window root = DefaultRootWindow(C());
  while (focus != 0 && focus != PointerRoot && focus != window) {
    const Window parent = ParentOf(C(), focus);
    focus = parent == root ? 0 : parent;
  }
  return focus == window;
}

long internal::ServerTime() {
  Display* display = C();
  const Window probe =
      XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 1, 1, 0, 0, 0);
  XSelectInput(display, probe, PropertyChangeMask);
  XChangeProperty(display, probe, XInternAtom(display, "HUEPLATE_TEST_CLOCK", False), XA_STRING, 8,
                  PropModeReplace, nullptr, 0);
  XEvent event{};
  XWindowEvent(display, probe, PropertyChangeMask, &event);
  XDestroyWindow(display, probe);
  return static_cast<long>(event.xproperty.time);
}

// A window manager is asked, as a taskbar asks it; without one the harness does what a window
// manager does: it sets the focus and, to a window that takes part in it (ICCCM's
// WM_TAKE_FOCUS), also says so. Wine needs the latter: once it has seen its window lose the
// focus to another program, a bare focus change does not make the window active again, and the
// keys typed next reach no control. Either way the keyboard focus is in the window when this
// returns.
// The request carries the server's time, as a taskbar's does: mutter takes one stamped
// CurrentTime for a buggy client's and may leave the keyboard where it was.
void ActivateWindow(XWindow window) {
  if (HasWindowManager()) {
    AskWindowManager(window, "_NET_ACTIVE_WINDOW", {2, ServerTime(), 0, 0, 0});  // 2: a pager
  } else {
    XSetInputFocus(C(), window, RevertToParent, CurrentTime);
    if (HasAtom(CardinalProperty(window, "WM_PROTOCOLS"), "WM_TAKE_FOCUS")) {
      SendClientMessage(C(), window, NoEventMask, window, "WM_PROTOCOLS",
                        {AtomNamed("WM_TAKE_FOCUS"), CurrentTime, 0, 0, 0});
    }
    XSync(C(), False);
  }
  if (!WaitUntil([&] { return HasInputFocus(window); })) {
    throw std::runtime_error("the window did not get the keyboard focus");
  }
}

OtherWindow::OtherWindow(const char* title, int left, int top) {
  window_ = XCreateSimpleWindow(C(), DefaultRootWindow(C()), left, top, 160, 160, 0, 0, 0xffffff);
  XStoreName(C(), window_, title);
  XWMHints hints{};
  hints.flags = InputHint;
  hints.input = True;
  XSetWMHints(C(), window_, &hints);
  XSizeHints place{};
  place.flags = USPosition;
  place.x = left;
  place.y = top;
  XSetWMNormalHints(C(), window_, &place);
  XMapWindow(C(), window_);
  XSync(C(), False);
}

OtherWindow::~OtherWindow() {
  XDestroyWindow(C(), window_);
  XSync(C(), False);
}

bool OtherWindow::TakeFocus() const {
  const bool taken = WaitUntil([&] {
    int x = 0;
    int y = 0;
    Window child = 0;
    XTranslateCoordinates(C(), window_, DefaultRootWindow(C()), 80, 80, &x, &y, &child);
    ScreenMove(1023, 767);
    ScreenClick(x, y);
    return WaitUntil([&] { return HasInputFocus(window_); }, std::chrono::milliseconds(1000));
  });
  // The window manager may still be at work on the change (a click-to-focus one grabs the
  // buttons of the window that lost the focus): a person's next click comes after it is done.
  XServer::Get().WaitForWindowManager();
  return taken;
}

}  // namespace e2e
