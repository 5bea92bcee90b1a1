#include "tests/e2e/x11_session.h"

#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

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

// The viewable top-level window titled "Hueplate", or 0.
Window FindAppWindow() {
  Window root = 0;
  Window parent = 0;
  Window* children = nullptr;
  unsigned count = 0;
  Window found = 0;
  if (XQueryTree(D(), DefaultRootWindow(D()), &root, &parent, &children, &count) == 0) {
    return 0;
  }
  for (unsigned i = 0; i < count && found == 0; ++i) {
    XWindowAttributes attributes;
    if (XGetWindowAttributes(D(), children[i], &attributes) == 0 ||
        attributes.map_state != IsViewable) {
      continue;
    }
    if (TextProperty(children[i], "WM_NAME") == "Hueplate") {
      found = children[i];
    }
  }
  if (children != nullptr) {
    XFree(children);
  }
  return found;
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
  pid_ = fork();
  if (pid_ == 0) {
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
}

Process::~Process() {
  if (pid_ > 0) {
    kill(-pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
}

App::App(const std::string& other_command) {
  XServer::Get();
  const std::string command = "exec " + (other_command.empty() ? Command() : other_command);
  pid_ = fork();
  if (pid_ == 0) {
    setsid();
    execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  if (!WaitUntil([this] { return (window_ = FindAppWindow()) != 0; }, 15000ms)) {
    throw std::runtime_error("the window did not appear");
  }
  Window child = 0;
  XTranslateCoordinates(D(), window_, DefaultRootWindow(D()), 0, 0, &left_, &top_, &child);
}

App::~App() {
  if (pid_ > 0 && Running()) {
    kill(-pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
}

Rgb App::Pixel(int x, int y) const {
  return Shot(left_ + x, top_ + y, 1, 1).At(left_ + x, top_ + y);
}

Shot App::Grab() const {
  const auto [width, height] = Size();
  return {left_, top_, width, height};
}

void App::MoveTo(int x, int y) const {
  XTestFakeMotionEvent(D(), -1, left_ + x, top_ + y, CurrentTime);
  XSync(D(), False);
}

void App::Press(int x, int y, int button) const {
  MoveTo(x, y);
  XTestFakeButtonEvent(D(), static_cast<unsigned>(button), True, CurrentTime);
  XSync(D(), False);
}

void App::Release(int button) const {
  XTestFakeButtonEvent(D(), static_cast<unsigned>(button), False, CurrentTime);
  XSync(D(), False);
}

void App::Click(int x, int y, int button) const {
  Press(x, y, button);
  Release(button);
}

void App::Focus() const {
  XSetInputFocus(D(), window_, RevertToParent, CurrentTime);
  XSync(D(), False);
}

void ScreenMove(int x, int y) {
  XTestFakeMotionEvent(D(), -1, x, y, CurrentTime);
  XSync(D(), False);
}

void ScreenClick(int x, int y, int button) {
  XTestFakeMotionEvent(D(), -1, x, y, CurrentTime);
  XTestFakeButtonEvent(D(), static_cast<unsigned>(button), True, CurrentTime);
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
}  // namespace

void App::Minimise() const {
  SetWmState(window_, IconicState);
  XUnmapWindow(D(), window_);
  XSync(D(), False);
}

void App::Restore() const {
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
  Atom type = 0;
  int format = 0;
  unsigned long count = 0;
  unsigned long after = 0;
  unsigned char* data = nullptr;
  std::vector<long> items;
  if (XGetWindowProperty(D(), window, XInternAtom(D(), name, False), 0, 1 << 20, False,
                         AnyPropertyType, &type, &format, &count, &after, &data) == Success &&
      data != nullptr) {
    if (format == 32) {
      const auto* longs = reinterpret_cast<const long*>(data);
      items.assign(longs, longs + count);
    }
    XFree(data);
  }
  return items;
}

std::string TextProperty(XWindow window, const char* name) {
  Atom type = 0;
  int format = 0;
  unsigned long count = 0;
  unsigned long after = 0;
  unsigned char* data = nullptr;
  std::string text;
  if (XGetWindowProperty(D(), window, XInternAtom(D(), name, False), 0, 4096, False,
                         AnyPropertyType, &type, &format, &count, &after, &data) == Success &&
      data != nullptr) {
    if (format == 8) {
      text.assign(reinterpret_cast<const char*>(data), count);
    }
    XFree(data);
  }
  return text;
}

}  // namespace e2e
