#include "tests/e2e/x11_session.h"

#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <stdexcept>
#include <thread>

namespace e2e {

namespace {

// Windows may vanish while the tree is read; that is no failure of the test.
int IgnoreXErrors(Display* /*display*/, XErrorEvent* /*event*/) { return 0; }

Display* D() { return XServer::Get().display(); }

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

std::string Command() {
  if (!Target().command.empty()) {
    return Target().command;
  }
  const char* command = std::getenv("HUEPLATE_COMMAND");
  if (command == nullptr || *command == '\0') {
    throw std::runtime_error("no program to test: pass --hueplate-command or set HUEPLATE_COMMAND");
  }
  return command;
}

// The viewable window titled "Hueplate", or 0: a child of the root, or under a window
// manager one inside its frame (a frame may nest the client a level or two deeper).
Window FindTitled(Window parent_window, int depth) {
  Window root = 0;
  Window parent = 0;
  Window* children = nullptr;
  unsigned count = 0;
  Window found = 0;
  if (XQueryTree(D(), parent_window, &root, &parent, &children, &count) == 0) {
    return 0;
  }
  for (unsigned i = 0; i < count && found == 0; ++i) {
    XWindowAttributes attributes;
    if (XGetWindowAttributes(D(), children[i], &attributes) == 0 ||
        attributes.map_state != IsViewable) {
      continue;
    }
    if (TextProperty(children[i], "WM_NAME") == "Hueplate" &&
        !TextProperty(children[i], "WM_CLASS").empty()) {
      found = children[i];
    } else if (depth > 0) {
      found = FindTitled(children[i], depth - 1);
    }
  }
  if (children != nullptr) {
    XFree(children);
  }
  return found;
}

Window FindAppWindow() { return FindTitled(DefaultRootWindow(D()), 3); }

// Starts a shell command line in its own process group, with extra environment ("NAME=value";
// "NAME=" removes NAME).
pid_t Spawn(const std::string& command, const std::vector<std::string>& environment = {}) {
  const pid_t pid = fork();
  if (pid == 0) {
    setsid();
    for (const std::string& assignment : environment) {
      const auto equals = assignment.find('=');
      const std::string name = assignment.substr(0, equals);
      const std::string value = assignment.substr(equals + 1);
      if (value.empty()) {
        unsetenv(name.c_str());
      } else {
        setenv(name.c_str(), value.c_str(), 1);
      }
    }
    execl("/bin/sh", "sh", "-c", ("exec " + command).c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  return pid;
}

void Reap(pid_t& pid) {
  if (pid > 0) {
    kill(-pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    pid = -1;
  }
}

void SleepBriefly() { std::this_thread::sleep_for(10ms); }

}  // namespace

TargetProgram& Target() {
  static TargetProgram target;
  return target;
}

// Appended piece by piece: GCC 12 warns falsely (-Wrestrict) about "(" + std::string.
std::string ToString(const Rgb& c) {
  std::string text = "(";
  text.append(std::to_string(c.r)).append(",").append(std::to_string(c.g)).append(",");
  text.append(std::to_string(c.b)).append(")");
  return text;
}

Rgb FromColorValue(unsigned value) {
  return {static_cast<int>(value & 0xFFU), static_cast<int>((value >> 8U) & 0xFFU),
          static_cast<int>((value >> 16U) & 0xFFU)};
}

Rgb Inverse(const Rgb& c) { return {255 - c.r, 255 - c.g, 255 - c.b}; }

bool WaitUntil(const std::function<bool()>& condition, std::chrono::milliseconds deadline) {
  const auto end = std::chrono::steady_clock::now() + deadline;
  while (!condition()) {
    if (std::chrono::steady_clock::now() > end) {
      return false;
    }
    SleepBriefly();
  }
  return true;
}

XServer& XServer::Get() {
  static XServer server;
  return server;
}

XServer::XServer() {
  int fds[2];
  if (pipe(fds) != 0) {
    throw std::runtime_error("pipe failed");
  }
  pid_ = fork();
  if (pid_ == 0) {
    close(fds[0]);
    const std::string fd = std::to_string(fds[1]);
    const int null = open("/dev/null", O_WRONLY);
    dup2(null, STDERR_FILENO);
    execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1024x768x24", "-nolisten",
           "tcp", "-noreset", static_cast<char*>(nullptr));
    _exit(127);
  }
  close(fds[1]);
  std::string number;
  char c = 0;
  while (read(fds[0], &c, 1) == 1 && c != '\n') {
    number += c;
  }
  close(fds[0]);
  if (number.empty()) {
    throw std::runtime_error("Xvfb did not start");
  }
  name_ = ":" + number;
  setenv("DISPLAY", name_.c_str(), 1);
  // What the programs started by this test process share, and no other test process: the
  // X server, and (for Windows programs) a Wine prefix of their own, named by this.
  setenv("HUEPLATE_TEST_SESSION", std::to_string(getpid()).c_str(), 1);
  display_ = XOpenDisplay(name_.c_str());
  if (display_ == nullptr) {
    throw std::runtime_error("cannot open " + name_);
  }
  XSetErrorHandler(IgnoreXErrors);
  if (!Target().window_manager.empty()) {
    try {
      StartWindowManager();
    } catch (...) {
      Reap(window_manager_);
      XCloseDisplay(display_);
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
      throw;
    }
  }
}

// Starts the window manager and waits until it manages the screen: it owns the manager
// selection and names its check window on the root, as EWMH asks.
void XServer::StartWindowManager() {
  window_manager_ = Spawn(Target().window_manager);
  const Atom selection = XInternAtom(display_, "WM_S0", False);
  const bool managing = WaitUntil(
      [&] {
        const std::vector<long> check =
            Cardinals(display_, DefaultRootWindow(display_), "_NET_SUPPORTING_WM_CHECK");
        return XGetSelectionOwner(display_, selection) != 0 && check.size() == 1 &&
               Cardinals(display_, static_cast<Window>(check[0]), "_NET_SUPPORTING_WM_CHECK") ==
                   check;
      },
      15000ms);
  if (!managing) {
    throw std::runtime_error("the window manager did not start: " + Target().window_manager);
  }
  // A tiny window of the harness's own, in the corner, that never takes the focus: the
  // window manager's answer to a request about it shows when the manager has caught up.
  probe_ = XCreateSimpleWindow(display_, DefaultRootWindow(display_), 1012, 756, 8, 8, 0, 0, 0);
  XSizeHints position{};
  position.flags = USPosition | USSize;
  position.x = 1012;
  position.y = 756;
  position.width = position.height = 8;
  XSetWMNormalHints(display_, probe_, &position);
  XWMHints hints{};
  hints.flags = InputHint;
  hints.input = False;
  XSetWMHints(display_, probe_, &hints);
  // A manager that is still starting may not yet redirect a mapping: then the window shows
  // unmanaged, straight on the root, and is mapped again until the manager takes it.
  const bool managed = WaitUntil([&] {
    if (!Cardinals(display_, probe_, "WM_STATE").empty()) {
      return true;
    }
    XWindowAttributes attributes{};
    if (XGetWindowAttributes(display_, probe_, &attributes) != 0 &&
        attributes.map_state == IsViewable && ParentOf(display_, probe_) == attributes.root) {
      XUnmapWindow(display_, probe_);
    }
    XMapWindow(display_, probe_);
    XSync(display_, False);
    return false;
  });
  if (!managed) {
    throw std::runtime_error("the window manager does not manage windows");
  }
}

// The window manager handles what reaches it in order: once it has answered a request sent
// now, it has handled every event before it, such as a button press it had grabbed.
void XServer::WaitForWindowManager() {
  if (probe_ == 0) {
    return;
  }
  const bool skipping =
      HasAtom(Cardinals(display_, probe_, "_NET_WM_STATE"), "_NET_WM_STATE_SKIP_PAGER");
  AskWindowManager(probe_, "_NET_WM_STATE",
                   {skipping ? 0 : 1, AtomNamed("_NET_WM_STATE_SKIP_PAGER"), 0, 2, 0});
  if (!WaitUntil([&] {
        return HasAtom(Cardinals(display_, probe_, "_NET_WM_STATE"), "_NET_WM_STATE_SKIP_PAGER") !=
               skipping;
      })) {
    throw std::runtime_error("the window manager did not answer");
  }
}

void XServer::Kill() {
  display_ = nullptr;  // the connection dies with the server; closing it would end this process
  if (pid_ > 0) {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
    pid_ = -1;
  }
}

XServer::~XServer() {
  Reap(window_manager_);
  if (display_ != nullptr) {
    XCloseDisplay(display_);
  }
  if (pid_ > 0) {
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
  }
}

Shot::Shot(int x, int y, int width, int height) : x_(x), y_(y), width_(width), height_(height) {
  XImage* image = XGetImage(D(), DefaultRootWindow(D()), x, y, static_cast<unsigned>(width),
                            static_cast<unsigned>(height), AllPlanes, ZPixmap);
  if (image == nullptr) {
    throw std::runtime_error("XGetImage failed");
  }
  pixels_.reserve(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
  for (int row = 0; row < height; ++row) {
    for (int column = 0; column < width; ++column) {
      const unsigned long pixel = XGetPixel(image, column, row);
      pixels_.push_back({static_cast<int>((pixel >> 16U) & 0xFFU),
                         static_cast<int>((pixel >> 8U) & 0xFFU), static_cast<int>(pixel & 0xFFU)});
    }
  }
  XDestroyImage(image);
}

Rgb Shot::At(int x, int y) const {
  return pixels_.at((static_cast<std::size_t>(y - y_) * static_cast<std::size_t>(width_)) +
                    static_cast<std::size_t>(x - x_));
}

void Shot::Save(const std::string& name) const {
  const char* dir = std::getenv("HUEPLATE_SHOTS");
  if (dir == nullptr) {
    dir = HUEPLATE_SHOTS_DIR;
  }
  std::string command = "mkdir -p '" + std::string(dir) + "'";
  if (std::system(command.c_str()) != 0) {
    return;
  }
  std::ofstream out(std::string(dir) + "/" + name + ".ppm", std::ios::binary);
  out << "P6\n" << width_ << " " << height_ << "\n255\n";
  for (const Rgb& p : pixels_) {
    out.put(static_cast<char>(p.r)).put(static_cast<char>(p.g)).put(static_cast<char>(p.b));
  }
}

Process::Process(const std::string& command, const std::vector<std::string>& environment) {
  XServer::Get();
  pid_ = Spawn(command, environment);
}

Process::~Process() { Reap(pid_); }

App::App(const std::string& other_command) {
  XServer::Get();
  pid_ = Spawn(other_command.empty() ? Command() : other_command);
  if (!WaitUntil([this] { return (window_ = FindAppWindow()) != 0; }, 15000ms)) {
    throw std::runtime_error("the window did not appear");
  }
  Locate();
}

// Where the client area is on the screen now: a window manager may still move the frame
// after the window first shows.
void App::Locate() const {
  Window child = 0;
  XTranslateCoordinates(D(), window_, DefaultRootWindow(D()), 0, 0, &left_, &top_, &child);
}

App::~App() {
  if (Running()) {
    Reap(pid_);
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
  XTestFakeMotionEvent(D(), -1, left_ + x, top_ + y, CurrentTime);
  XSync(D(), False);
}

// A window manager may grab the press (to focus and raise the window) and hold the pointer
// until it lets the press go on: nothing more is sent until then, or the next motion would
// be reported with this press's release.
void App::Press(int x, int y, int button) const {
  MoveTo(x, y);
  XTestFakeButtonEvent(D(), static_cast<unsigned>(button), True, CurrentTime);
  XSync(D(), False);
  XServer::Get().WaitForWindowManager();
}

void App::Release(int button) const {
  XTestFakeButtonEvent(D(), static_cast<unsigned>(button), False, CurrentTime);
  XSync(D(), False);
}

void App::Click(int x, int y, int button) const {
  Press(x, y, button);
  Release(button);
}

void App::Focus() const { ActivateWindow(window_); }

void ScreenMove(int x, int y) {
  XTestFakeMotionEvent(D(), -1, x, y, CurrentTime);
  XSync(D(), False);
}

void ScreenClick(int x, int y, int button) {
  XTestFakeMotionEvent(D(), -1, x, y, CurrentTime);
  XTestFakeButtonEvent(D(), static_cast<unsigned>(button), True, CurrentTime);
  XSync(D(), False);
  XServer::Get().WaitForWindowManager();
  XTestFakeButtonEvent(D(), static_cast<unsigned>(button), False, CurrentTime);
  XSync(D(), False);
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

void App::Type(const std::string& text) const {
  for (const char c : text) {
    const char keysym[2] = {static_cast<char>(std::tolower(c)), '\0'};
    Key(keysym, std::isupper(static_cast<unsigned char>(c)) != 0);
  }
}

std::pair<int, int> App::Size() const {
  XWindowAttributes attributes{};
  XGetWindowAttributes(D(), window_, &attributes);
  return {attributes.width, attributes.height};
}

void App::Unmap() const {
  XUnmapWindow(D(), window_);
  XSync(D(), False);
}

void App::Map() const {
  XMapWindow(D(), window_);
  XSync(D(), False);
}

bool App::Viewable() const {
  XWindowAttributes attributes{};
  return XGetWindowAttributes(D(), window_, &attributes) != 0 && attributes.map_state == IsViewable;
}

long App::ResidentKilobytes() const {
  std::ifstream status("/proc/" + std::to_string(pid_) + "/status");
  for (std::string line; std::getline(status, line);) {
    if (line.rfind("VmRSS:", 0) == 0) {
      return std::stol(line.substr(6));
    }
  }
  return -1;
}

void App::Signal(int signal) const {
  if (pid_ > 0) {
    kill(pid_, signal);
  }
}

namespace {
void SetWmState(Window window, long state) {
  const Atom wm_state = XInternAtom(D(), "WM_STATE", False);
  const std::array<long, 2> value{state, 0};  // the state, and no icon window
  XChangeProperty(D(), window, wm_state, wm_state, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(value.data()), 2);
}

bool HasWindowManager() { return !Target().window_manager.empty(); }
}  // namespace

void AskWindowManager(XWindow window, const char* message, const std::array<long, 5>& data) {
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = XInternAtom(D(), message, False);
  event.xclient.format = 32;
  for (std::size_t i = 0; i < data.size(); ++i) {
    event.xclient.data.l[i] = data[i];
  }
  XSendEvent(D(), DefaultRootWindow(D()), False, SubstructureRedirectMask | SubstructureNotifyMask,
             &event);
  XSync(D(), False);
}

long AtomNamed(const char* name) { return static_cast<long>(XInternAtom(D(), name, False)); }

bool HasAtom(const std::vector<long>& atoms, const char* name) {
  return std::find(atoms.begin(), atoms.end(), AtomNamed(name)) != atoms.end();
}

bool HasInputFocus(XWindow window) {
  Window focus = 0;
  int revert = 0;
  XGetInputFocus(D(), &focus, &revert);
  const Window root = DefaultRootWindow(D());
  while (focus != 0 && focus != PointerRoot && focus != window) {
    const Window parent = ParentOf(D(), focus);
    focus = parent == root ? 0 : parent;
  }
  return focus == window;
}

// A window manager is asked, as a taskbar asks it; without one the window gets the focus.
// Either way the keyboard focus is in the window when this returns.
void ActivateWindow(XWindow window) {
  if (HasWindowManager()) {
    AskWindowManager(window, "_NET_ACTIVE_WINDOW", {2, CurrentTime, 0, 0, 0});  // 2: a pager
  } else {
    XSetInputFocus(D(), window, RevertToParent, CurrentTime);
    XSync(D(), False);
  }
  if (!WaitUntil([&] { return HasInputFocus(window); })) {
    throw std::runtime_error("the window did not get the keyboard focus");
  }
}

// With a window manager, minimising is asked of it (ICCCM's WM_CHANGE_STATE) and restoring
// is activating; without one, this client does what a window manager would.
void App::Minimise() const {
  if (HasWindowManager()) {
    AskWindowManager(window_, "WM_CHANGE_STATE", {IconicState, 0, 0, 0, 0});
    return;
  }
  SetWmState(window_, IconicState);
  XUnmapWindow(D(), window_);
  XSync(D(), False);
}

void App::Restore() const {
  if (HasWindowManager()) {
    ActivateWindow(window_);
    return;
  }
  XMapWindow(D(), window_);
  SetWmState(window_, NormalState);
  XSync(D(), False);
}

void App::Close() const {
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window_;
  event.xclient.message_type = XInternAtom(D(), "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(XInternAtom(D(), "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  XSendEvent(D(), window_, False, NoEventMask, &event);
  XSync(D(), False);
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

BellWatch::BellWatch() {
  display_ = XOpenDisplay(XServer::Get().name().c_str());
  int opcode = 0;
  int error_base = 0;
  int major = XkbMajorVersion;
  int minor = XkbMinorVersion;
  if (display_ == nullptr ||
      !XkbQueryExtension(display_, &opcode, &event_base_, &error_base, &major, &minor)) {
    throw std::runtime_error("no XKB: the bell cannot be watched");
  }
  XkbSelectEvents(display_, XkbUseCoreKbd, XkbBellNotifyMask, XkbBellNotifyMask);
  XSync(display_, False);
}

BellWatch::~BellWatch() {
  if (display_ != nullptr) {
    XCloseDisplay(display_);
  }
}

int BellWatch::Rings() {
  while (XPending(display_) > 0) {
    XEvent event;
    XNextEvent(display_, &event);
    if (event.type == event_base_ &&
        reinterpret_cast<XkbEvent*>(&event)->any.xkb_type == XkbBellNotify) {
      ++rings_;
    }
  }
  return rings_;
}

std::vector<long> CardinalProperty(XWindow window, const char* name) {
  return Cardinals(D(), window, name);
}

std::string TextProperty(XWindow window, const char* name) {
  std::string text;
  ReadProperty(D(), window, name, [&](int format, const unsigned char* data, unsigned long count) {
    if (format == 8) {
      text.assign(reinterpret_cast<const char*>(data), count);
    }
  });
  return text;
}

}  // namespace e2e
