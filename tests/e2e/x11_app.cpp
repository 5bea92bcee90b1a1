// The program under test: started in the test's X server, found on the screen, driven by
// real input through XTest, minimised, restored and closed as a window manager would.
#include <gtest/gtest.h>

// After GoogleTest: Xlib's macros (None, ...) would break its headers.
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <optional>
#include <sstream>
#include <stdexcept>

#include "tests/e2e/clipboard_tools.h"
#include "tests/e2e/harness.h"
#include "tests/e2e/x11_internal.h"

namespace e2e {

using namespace internal;

namespace {

void ScreenPress(int x, int y, int button) {
  ScreenMove(x, y);
  XTestFakeButtonEvent(D(), static_cast<unsigned>(button), True, CurrentTime);
  XSync(D(), False);
  XServer::Get().WaitForPressToGoOn();
}

void ScreenRelease(int button) {
  XTestFakeButtonEvent(D(), static_cast<unsigned>(button), False, CurrentTime);
  XSync(D(), False);
}

// The viewable client window titled `title` under `parent_window`, `depth` levels deep at most.
// A frame may carry its client's title too: GNOME 48 draws its frames in a client of its own,
// whose frame windows are named as the windows they hold and say whose frame they are.
Window FindTitled(Window parent_window, const std::string& title, int depth) {
  Window root = 0;
  Window parent = 0;
  Window* children = nullptr;
  unsigned count = 0;
  Window found = 0;
  if (XQueryTree(C(), parent_window, &root, &parent, &children, &count) == 0) {
    return 0;
  }
  for (unsigned i = 0; i < count && found == 0; ++i) {
    XWindowAttributes attributes;
    if (XGetWindowAttributes(C(), children[i], &attributes) == 0 ||
        attributes.map_state != IsViewable) {
      continue;
    }
    // A window destroyed between these reads has none of its properties: a frame taken down
    // meanwhile would pass for a client. It counts only if it is still there after them.
    if (TextProperty(children[i], "WM_NAME") == title &&
        !TextProperty(children[i], "WM_CLASS").empty() &&
        CardinalProperty(children[i], "_MUTTER_FRAME_FOR").empty() &&
        XGetWindowAttributes(C(), children[i], &attributes) != 0) {
      found = children[i];
    } else if (depth > 0) {
      found = FindTitled(children[i], title, depth - 1);
    }
  }
  if (children != nullptr) {
    XFree(children);
  }
  return found;
}

// The named windows down to `depth` levels under `parent_window`, with their map state, one a
// line: what a test that did not find its window saw instead.
void DescribeTree(Window parent_window, int depth, std::string& text) {
  Window root = 0;
  Window parent = 0;
  Window* children = nullptr;
  unsigned count = 0;
  if (XQueryTree(C(), parent_window, &root, &parent, &children, &count) == 0) {
    return;
  }
  for (unsigned i = 0; i < count; ++i) {
    XWindowAttributes attributes;
    if (XGetWindowAttributes(C(), children[i], &attributes) == 0) {
      continue;
    }
    const std::string name = TextProperty(children[i], "WM_NAME");
    if (!name.empty()) {
      static constexpr std::array<const char*, 3> kStates = {"unmapped", "unviewable", "viewable"};
      text.append("  \"").append(name).append("\" ").append(kStates.at(attributes.map_state));
      text.append(attributes.override_redirect != 0 ? " override-redirect" : "");
      text.append(parent_window == root ? " on the root\n" : " in a frame\n");
    }
    if (depth > 0) {
      DescribeTree(children[i], depth - 1, text);
    }
  }
  if (children != nullptr) {
    XFree(children);
  }
}

// The child of the root that holds `window`: its frame under a window manager that gives it one,
// else the window itself; 0 once it is gone.
Window TopLevelOf(Window window) {
  for (;;) {
    Window root = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    if (XQueryTree(C(), window, &root, &parent, &children, &count) == 0) {
      return 0;
    }
    if (children != nullptr) {
      XFree(children);
    }
    if (parent == root) {
      return window;
    }
    window = parent;
  }
}

}  // namespace

// A child of the root, or under a window manager one inside its frame (a frame may nest the
// client a level or two deeper).
XWindow FindViewableWindow(const std::string& title) {
  return FindTitled(DefaultRootWindow(C()), title, 3);
}

std::string ProcessFile(const std::string& path) {
  std::string text;
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    return text;
  }
  std::array<char, 4096> chunk{};
  for (ssize_t got = 0; (got = read(fd, chunk.data(), chunk.size())) > 0;) {
    text.append(chunk.data(), static_cast<std::size_t>(got));
  }
  close(fd);
  return text;
}

long ResidentKilobytesOf(pid_t pid) {
  std::istringstream status(ProcessFile("/proc/" + std::to_string(pid) + "/status"));
  for (std::string line; std::getline(status, line);) {
    if (line.rfind("VmRSS:", 0) == 0) {
      return std::stol(line.substr(6));
    }
  }
  return -1;
}

App::App(const std::string& other_command) {
  // A Windows program at another scale runs in a Wine session of its own, whose bridge would
  // contend for the clipboard with a kept session's on the same X server: such a case gets an X
  // server and sessions of its own, as a first program's start decides.
  if (Target().wine && (other_command.find("HUEPLATE_WINE_DPI=") != std::string::npos ||
                        std::getenv("HUEPLATE_WINE_DPI") != nullptr)) {
    XServer::KeepNone();
  }
  XServer::Get();
  pid_ = Spawn(other_command.empty() ? ProgramCommand() : other_command);
  if (!WaitUntil([this] { return (window_ = FindViewableWindow("Hueplate")) != 0; })) {
    const std::string what = WhatBecameOfIt();
    Reap(pid_);  // no destructor runs for what is not made: the program goes with it
    throw std::runtime_error("the window did not appear; " + what);
  }
  frame_ = TopLevelOf(window_);
  Locate();
}

// Whether the program still runs, and the named windows on the screen.
std::string App::WhatBecameOfIt() {
  std::string text;
  if (const std::optional<int> status = WaitForExit(0ms)) {
    text = "the program ended with status " + std::to_string(*status);
  } else {
    text = "the program still runs";
  }
  std::string windows;
  DescribeTree(DefaultRootWindow(C()), 2, windows);
  return text +
         (windows.empty() ? ", no named window on the screen" : "; the screen has:\n" + windows);
}

// Where the client area is on the screen now: a window manager may still move the frame
// after the window first shows.
void App::Locate() const {
  Window child = 0;
  XTranslateCoordinates(C(), window_, DefaultRootWindow(C()), 0, 0, &left_, &top_, &child);
}

// A test ends the Linux build as a user does, by closing its window, so that what it does
// at exit runs and is checked: a sanitized build reports leaks there and ends with an error.
// The Windows build under Wine is killed where its Wine session ends with the test, and closed
// too in a session kept for the next case: one killed there now and then left Wine's desktop
// process so that the next case's program stopped answering. (A program already stopped or
// unreachable is killed.)
//
// The X server takes the window of a program that was killed (or ended without closing it)
// down only once it sees the connection gone, a moment after the program has ended; the next
// program's test would find this window, still showing, and click on it. It is gone first.
// So is its frame: GNOME 48's frames client takes a frame down only once it has seen the
// window go, and until then the frame shows the program's title, on the same screen as the next
// program's window.
App::~App() {
  if (C() != nullptr) {  // the window manager may have framed the window anew since
    if (const Window frame = TopLevelOf(window_); frame != 0) {
      frame_ = frame;
    }
  }
  if (Running()) {
    if ((!Target().wine || !Target().wine_pool.empty()) && Viewable()) {
      Close();
      const std::optional<int> status = WaitForExit(5000ms);
      if (status.has_value() && *status != 0) {
        ADD_FAILURE() << "the program ended with status " << *status << " when its window closed";
      }
    }
    if (Running()) {
      Reap(pid_);
    }
  }
  if (C() == nullptr) {  // the X server is gone, and the window with it
    return;
  }
  XWindowAttributes attributes{};
  if (!WaitUntil([&] { return XGetWindowAttributes(C(), window_, &attributes) == 0; })) {
    ADD_FAILURE() << "the program's window outlived the program";
  }
  if (frame_ != 0 && frame_ != window_ &&
      !WaitUntil([&] { return XGetWindowAttributes(C(), frame_, &attributes) == 0; })) {
    ADD_FAILURE() << "the frame of the program's window outlived the program";
  }
}

Rgb App::Pixel(int x, int y) const {
  Locate();
  return Shot(left_ + x, top_ + y, 1, 1).At(left_ + x, top_ + y);
}

Shot App::Grab() const {
  Locate();
  const auto [width, height] = Size();
  return {left_, top_, width, height};
}

void App::MoveTo(int x, int y) const {
  Locate();
  ScreenMove(left_ + x, top_ + y);
}

void App::Press(int x, int y, int button) const {
  Locate();
  ScreenPress(left_ + x, top_ + y, button);
}

void App::Release(int button) const { ScreenRelease(button); }

void App::Click(int x, int y, int button) const {
  Press(x, y, button);
  Release(button);
}

void App::Focus() const {
  ActivateWindow(window_);
  Ping();
}

// _NET_WM_PING: the program answers it (to the root window) from its event handling, in order,
// so once the answer is back it has handled every event before it, the focus change included.
void App::Ping() const {
  Display* watcher = XOpenDisplay(DisplayString(C()));
  if (watcher == nullptr) {
    return;
  }
  const Window root = DefaultRootWindow(watcher);
  XSelectInput(watcher, root, StructureNotifyMask | SubstructureNotifyMask);  // as either sends it
  XSync(watcher, False);
  static long serial = 1;
  const long stamp = ++serial;
  SendClientMessage(watcher, window_, NoEventMask, window_, "WM_PROTOCOLS",
                    {AtomNamed("_NET_WM_PING"), stamp, static_cast<long>(window_), 0, 0});
  XFlush(watcher);
  const bool answered = WaitUntil([&] {
    while (XPending(watcher) > 0) {
      XEvent event;
      XNextEvent(watcher, &event);
      if (event.type == ClientMessage && event.xclient.data.l[1] == stamp) {
        return true;
      }
    }
    return false;
  });
  XCloseDisplay(watcher);
  if (!answered) {
    throw std::runtime_error("the program did not answer a ping");
  }
}

void ScreenMove(int x, int y) {
  XTestFakeMotionEvent(D(), -1, x, y, CurrentTime);
  XSync(D(), False);
}

void ScreenClick(int x, int y, int button) {
  ScreenPress(x, y, button);
  ScreenRelease(button);
}

void App::Key(const char* keysym, bool shift) const { ScreenKey(keysym, shift); }

void App::KeyWith(const char* modifier, const char* keysym) const {
  const KeyCode modifier_code = XKeysymToKeycode(D(), XStringToKeysym(modifier));
  const KeyCode code = XKeysymToKeycode(D(), XStringToKeysym(keysym));
  XTestFakeKeyEvent(D(), modifier_code, True, CurrentTime);
  XTestFakeKeyEvent(D(), code, True, CurrentTime);
  XTestFakeKeyEvent(D(), code, False, CurrentTime);
  XTestFakeKeyEvent(D(), modifier_code, False, CurrentTime);
  XSync(D(), False);
}

void ScreenKey(const char* keysym, bool shift) {
  const KeyCode shift_code = XKeysymToKeycode(D(), XStringToKeysym("Shift_L"));
  const KeyCode code = XKeysymToKeycode(D(), XStringToKeysym(keysym));
  if (shift) {
    XTestFakeKeyEvent(D(), shift_code, True, CurrentTime);
  }
  XTestFakeKeyEvent(D(), code, True, CurrentTime);
  XTestFakeKeyEvent(D(), code, False, CurrentTime);
  if (shift) {
    XTestFakeKeyEvent(D(), shift_code, False, CurrentTime);
  }
  XSync(D(), False);
}

void ScreenChord(const std::vector<std::string>& keysyms) {
  std::vector<KeyCode> codes;
  for (const std::string& keysym : keysyms) {
    codes.push_back(XKeysymToKeycode(D(), XStringToKeysym(keysym.c_str())));
    XTestFakeKeyEvent(D(), codes.back(), True, CurrentTime);
  }
  std::for_each(codes.rbegin(), codes.rend(),
                [](KeyCode code) { XTestFakeKeyEvent(D(), code, False, CurrentTime); });
  XSync(D(), False);
}

void App::Type(const std::string& text) const {
  for (const char c : text) {
    const char keysym[2] = {static_cast<char>(std::tolower(c)), '\0'};
    Key(keysym, std::isupper(static_cast<unsigned char>(c)) != 0);
  }
}

std::pair<int, int> App::Size() const {
  XWindowAttributes attributes{};
  XGetWindowAttributes(C(), window_, &attributes);
  return {attributes.width, attributes.height};
}

// Each of these returns once the window manager, if any, and the program have taken the
// change: a change made before they have seen the one before it can reach them in another
// order (Wine then may leave the window shown but never drawn again).
void App::Settled(const std::function<bool()>& shown) const {
  if (!WaitUntil(shown)) {
    throw std::runtime_error("the window did not change as asked");
  }
  XServer::Get().WaitForWindowManager();
  Ping();
  WaitForStillPicture();
}

// A compositing window manager may animate a window shown, hidden or restored: what is on the
// screen at its place is read once it has stayed the same over a few of the compositor's
// frames.
void App::WaitForStillPicture() const {
  const std::string manager = "_NET_WM_CM_S" + std::to_string(DefaultScreen(C()));
  if (XGetSelectionOwner(C(), XInternAtom(C(), manager.c_str(), False)) == 0) {
    return;
  }
  StillShot([this] { return Grab(); }, 150ms);
}

Shot StillShot(const std::function<Shot()>& grab, std::chrono::milliseconds still) {
  std::optional<Shot> last;
  auto since = std::chrono::steady_clock::now();
  const bool stood = WaitUntil([&] {
    Shot now = grab();
    if (!last || !(now == *last)) {
      last = std::move(now);
      since = std::chrono::steady_clock::now();
    }
    return std::chrono::steady_clock::now() - since >= still;
  });
  if (!stood) {
    throw std::runtime_error("the window's picture never stopped changing");
  }
  return *last;
}

void App::Unmap() const {
  XUnmapWindow(C(), window_);
  XSync(C(), False);
  Settled([this] { return !Viewable(); });
}

void App::Map() const {
  XMapWindow(C(), window_);
  XSync(C(), False);
  Settled([this] { return Viewable(); });
}

bool App::Viewable() const {
  XWindowAttributes attributes{};
  return XGetWindowAttributes(C(), window_, &attributes) != 0 && attributes.map_state == IsViewable;
}

long App::ResidentKilobytes() const { return ResidentKilobytesOf(pid_); }

void App::Signal(int signal) const {
  if (pid_ > 0) {
    kill(pid_, signal);
  }
}

namespace {
void SetWmState(Window window, long state) {
  const Atom wm_state = XInternAtom(C(), "WM_STATE", False);
  const std::array<long, 2> value{state, 0};  // the state, and no icon window
  XChangeProperty(C(), window, wm_state, wm_state, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(value.data()), 2);
}
}  // namespace

// With a window manager, minimising is asked of it (ICCCM's WM_CHANGE_STATE) and restoring
// is activating; without one, this client does what a window manager would.
void App::Minimise() const {
  if (HasWindowManager()) {
    AskWindowManager(window_, "WM_CHANGE_STATE", {IconicState, 0, 0, 0, 0});
  } else {
    SetWmState(window_, IconicState);
    XUnmapWindow(C(), window_);
    XSync(C(), False);
  }
  Settled([this] { return Minimised(); });
}

bool App::Minimised() const {
  const std::vector<long> state = CardinalProperty(window_, "WM_STATE");
  return !state.empty() && state[0] == IconicState &&
         (!Viewable() ||
          HasAtom(CardinalProperty(window_, "_NET_WM_STATE"), "_NET_WM_STATE_HIDDEN"));
}

bool WineRestoresWithoutTheKeyboard() {
  static const bool without = [] {
    const std::string version = Shell("wine --version 2>/dev/null").value_or("");
    return version.starts_with("wine-10.");
  }();
  return without;
}

// Under Wine 10 the window comes back without the keyboard (see WineRestoresWithoutTheKeyboard),
// and keys reach it only once the user activates it again, with a click or its taskbar entry,
// as here: once Wine has restored it (it has answered a ping sent after the restore), the
// window manager is asked again.

void App::Restore() const {
  if (HasWindowManager()) {
    if (Target().wine && WineRestoresWithoutTheKeyboard()) {
      AskWindowManager(window_, "_NET_ACTIVE_WINDOW", {2, ServerTime(), 0, 0, 0});
      Settled([this] { return Viewable(); });
      Ping();
    }
    ActivateWindow(window_);
  } else {
    XMapWindow(C(), window_);
    SetWmState(window_, NormalState);
    XSync(C(), False);
  }
  Settled([this] { return Viewable(); });
}

// Without a window manager the harness first gives a window that has no state yet the one a
// window manager gives it when it shows it (ICCCM's WM_STATE): a close button belongs to a
// window manager that has done so. Wine 8 waits for that state, up to 2 s, before it takes a
// window it showed off the screen, and so every close took 2 s.
void App::Close() const {
  if (!HasWindowManager() && CardinalProperty(window_, "WM_STATE").empty()) {
    SetWmState(window_, NormalState);
  }
  SendClientMessage(C(), window_, NoEventMask, window_, "WM_PROTOCOLS",
                    {AtomNamed("WM_DELETE_WINDOW"), CurrentTime, 0, 0, 0});
  XSync(C(), False);
}

bool App::Running() {
  if (pid_ <= 0) {
    return false;
  }
  int status = 0;
  if (waitpid(pid_, &status, WNOHANG) == pid_) {
    pid_ = -1;
    return false;
  }
  return true;
}

std::optional<int> App::WaitForExit(std::chrono::milliseconds deadline) {
  int status = 0;
  std::optional<int> result;
  WaitUntil(
      [&] {
        if (waitpid(pid_, &status, WNOHANG) == pid_) {
          result = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
          pid_ = -1;
        }
        return result.has_value();
      },
      deadline);
  return result;
}

}  // namespace e2e
