// The X server of a test process, its window manager, screenshots, helper processes and the
// bell: what a test has around the program.
#include <X11/XKBlib.h>
#include <X11/Xutil.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "tests/e2e/harness.h"
#include "tests/e2e/x11_internal.h"

namespace e2e {

using namespace internal;

namespace {

// Windows may vanish while the tree is read; that is no failure of the test.
int IgnoreXErrors(Display* /*display*/, XErrorEvent* /*event*/) { return 0; }

}  // namespace

namespace internal {

Display* D() { return XServer::Get().display(); }

namespace {
Display* client_display = nullptr;  // another X server's, when the programs are there
}  // namespace

Display* C() { return client_display != nullptr ? client_display : D(); }

pid_t Spawn(const std::string& command, const std::vector<std::string>& environment) {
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
    // Just started, the process may not have made its group yet.
    if (kill(-pid, SIGKILL) != 0) {
      kill(pid, SIGKILL);
    }
    waitpid(pid, nullptr, 0);
    pid = -1;
  }
}

}  // namespace internal

TargetProgram& Target() {
  static TargetProgram target;
  return target;
}

std::string ProgramCommand() {
  if (!Target().command.empty()) {
    return Target().command;
  }
  const char* command = std::getenv("HUEPLATE_COMMAND");
  if (command == nullptr || *command == '\0') {
    throw std::runtime_error("no program to test: pass --hueplate-command or set HUEPLATE_COMMAND");
  }
  return command;
}

// A Wayland desktop's Xwayland is always managed: the compositor is its window manager.
bool HasWindowManager() {
  return !Target().window_manager.empty() || internal::client_display != nullptr;
}

void UseClientDisplay(const std::string& display, const std::string& xauthority) {
  XServer::Get();
  setenv("DISPLAY", display.c_str(), 1);
  if (xauthority.empty()) {
    unsetenv("XAUTHORITY");
  } else {
    setenv("XAUTHORITY", xauthority.c_str(), 1);
  }
  internal::client_display = XOpenDisplay(display.c_str());
  if (internal::client_display == nullptr) {
    throw std::runtime_error("cannot open the desktop's X server " + display);
  }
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

// Polls often at first, when most conditions come, then every 50 ms: many conditions start
// processes (xclip reads the clipboard), and a test that waits long should not keep the
// machine busy with them.
bool WaitUntil(const std::function<bool()>& condition, std::chrono::milliseconds deadline) {
  const auto end = std::chrono::steady_clock::now() + deadline;
  std::chrono::milliseconds pause = 5ms;
  while (!condition()) {
    if (std::chrono::steady_clock::now() > end) {
      return false;
    }
    std::this_thread::sleep_for(pause);
    pause = std::min(pause * 2, std::chrono::milliseconds(50));
  }
  return true;
}

namespace {
XServer* started = nullptr;
bool keep_none = false;
}  // namespace

void XServer::KeepNone() { keep_none = true; }

XServer& XServer::Get() {
  static XServer server;
  started = &server;
  return server;
}

XServer* XServer::Started() { return started; }

namespace internal {

pid_t StartXvfb(const std::string& log_path, const std::string& kept_session, std::string& name) {
  int fds[2];
  if (pipe(fds) != 0) {
    throw std::runtime_error("pipe failed");
  }
  const pid_t pid = fork();
  if (pid == 0) {
    close(fds[0]);
    if (!kept_session.empty()) {
      setsid();
      setenv("HUEPLATE_TEST_SESSION", kept_session.c_str(), 1);
    }
    const std::string fd = std::to_string(fds[1]);
    const int log = open(log_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    // Its output (and that of the keymap compilers it starts) goes to the log, so that
    // nothing it leaves behind keeps the test runner waiting for the test's output to end.
    dup2(log, STDOUT_FILENO);
    dup2(log, STDERR_FILENO);
    // -r: no autorepeat. A key the tests tap is pressed and released in one write, but a
    // server kept off the processor between the two for longer than the repeat delay would
    // type the key again (one Tab too many moves the focus past the control meant).
    execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1024x768x24", "-nolisten",
           "tcp", "-noreset", "-r", static_cast<char*>(nullptr));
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
  name = ":" + number;
  return pid;
}

}  // namespace internal

XServer::XServer() {
  // What the programs started by this test process share, and no other test process: the
  // X server, and (for Windows programs) a Wine prefix of their own, named by this. The
  // process id alone would not do: ids come round again within one run of the suite, and a
  // later test would find an earlier one's prefix.
  const auto now = std::chrono::steady_clock::now().time_since_epoch();
  case_ = std::to_string(getpid()) + "-" +
          std::to_string(std::chrono::duration_cast<std::chrono::nanoseconds>(now).count());
  std::string session = case_;
  if (Target().wine_pool.empty() || keep_none) {
    log_ = "/tmp/hueplate-xvfb-" + std::to_string(getpid()) + ".log";
    pid_ = StartXvfb(log_, "", name_);
  } else {
    // A kept server and Wine session: what this case starts is marked as its own, to be ended
    // with it.
    TakeKeptSlot();
    session = slot_.session;
    setenv("HUEPLATE_TEST_CASE", case_.c_str(), 1);
  }
  setenv("DISPLAY", name_.c_str(), 1);
  setenv("HUEPLATE_TEST_SESSION", session.c_str(), 1);
  display_ = XOpenDisplay(name_.c_str());
  if (display_ == nullptr) {
    throw std::runtime_error("cannot open " + name_);
  }
  XSetErrorHandler(IgnoreXErrors);
  if (slot_.fresh) {
    StartKeeper();
  }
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
  const bool managing = WaitUntil([&] {
    const std::vector<long> check =
        Cardinals(display_, DefaultRootWindow(display_), "_NET_SUPPORTING_WM_CHECK");
    return XGetSelectionOwner(display_, selection) != 0 && check.size() == 1 &&
           Cardinals(display_, static_cast<Window>(check[0]), "_NET_SUPPORTING_WM_CHECK") == check;
  });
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
  answers_frame_requests_ = AskForFrameExtents(5000ms);
}

// Asks the window manager what frame a window never shown would get
// (_NET_REQUEST_FRAME_EXTENTS): a question whose answer changes nothing on the screen. Whether it
// answered within `deadline`.
bool XServer::AskForFrameExtents(std::chrono::milliseconds deadline) {
  if (asker_ == nullptr) {
    asker_ = XOpenDisplay(name_.c_str());
    if (asker_ == nullptr) {
      throw std::runtime_error("cannot open " + name_);
    }
    unshown_ = XCreateSimpleWindow(asker_, DefaultRootWindow(asker_), 0, 0, 1, 1, 0, 0, 0);
    XSelectInput(asker_, unshown_, PropertyChangeMask);
  }
  const Atom extents = XInternAtom(asker_, "_NET_FRAME_EXTENTS", False);
  SendClientMessage(asker_, DefaultRootWindow(asker_),
                    SubstructureRedirectMask | SubstructureNotifyMask, unshown_,
                    "_NET_REQUEST_FRAME_EXTENTS", {0, 0, 0, 0, 0});
  XFlush(asker_);
  return WaitUntil(
      [&] {
        XEvent event;
        while (XCheckTypedWindowEvent(asker_, unshown_, PropertyNotify, &event) != 0) {
          if (event.xproperty.atom == extents) {
            return true;
          }
        }
        return false;
      },
      deadline);
}

// The window manager handles what reaches it in order: once it has answered a request sent
// now, it has handled every event before it, such as a button press it had grabbed. The
// question about frames is asked where the manager answers it (KWin does not); else the harness
// asks to change its own window's state.
void XServer::WaitForWindowManager() {
  if (probe_ == 0) {
    return;
  }
  if (answers_frame_requests_) {
    if (!AskForFrameExtents(30000ms)) {
      throw std::runtime_error("the window manager did not answer");
    }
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

// A window manager may grab a press (to focus and raise the window) and hold the pointer until
// it lets the press go on: nothing more is sent until then, or the next motion would be reported
// with this press's release. One that answers questions about frames has handled the press
// once it answers one; KWin, asked to change a window's state while it lets a press go on to a
// window it activates, takes the pointer from that window, which never sees the press: there
// the harness waits while the pointer is frozen.
void XServer::WaitForPressToGoOn() {
  if (probe_ == 0) {
    return;
  }
  if (answers_frame_requests_) {
    WaitForWindowManager();
    return;
  }
  const bool gone_on = WaitUntil([&] {
    const int status = XGrabPointer(display_, DefaultRootWindow(display_), False, 0, GrabModeAsync,
                                    GrabModeAsync, 0, 0, CurrentTime);
    if (status == GrabSuccess) {
      XUngrabPointer(display_, CurrentTime);
    }
    XSync(display_, False);
    return status != GrabFrozen;
  });
  if (!gone_on) {
    throw std::runtime_error("the window manager held a press");
  }
}

void XServer::Kill() {
  display_ = nullptr;  // the connection dies with the server; closing it would end this process
  if (pid_ > 0) {
    kill(pid_, SIGKILL);
    // A kept server is not this process's child: it is gone once its process is.
    if (waitpid(pid_, nullptr, 0) != pid_) {
      WaitUntil([this] { return kill(pid_, 0) != 0; });
    }
    pid_ = -1;
    // What a crashed server leaves for the next one to find stale, gone with this test.
    const std::string number = name_.substr(1);
    std::remove(("/tmp/.X" + number + "-lock").c_str());
    std::remove(("/tmp/.X11-unix/X" + number).c_str());
  }
}

std::string XServer::Obituary() {
  int status = 0;
  if (pid_ <= 0 || waitpid(pid_, &status, WNOHANG) != pid_) {
    return {};
  }
  pid_ = -1;
  display_ = nullptr;  // its connection is gone with it
  std::string text = "the X server " + name_ + " ended under the test (" +
                     (WIFSIGNALED(status) ? "signal " + std::to_string(WTERMSIG(status))
                                          : "status " + std::to_string(WEXITSTATUS(status))) +
                     "); the end of its output:\n";
  std::ifstream log(log_);
  std::vector<std::string> lines;
  for (std::string line; std::getline(log, line);) {
    lines.push_back(line);
  }
  const std::size_t first = lines.size() > 10 ? lines.size() - 10 : 0;
  for (std::size_t i = first; i < lines.size(); ++i) {
    text.append("  ").append(lines[i]).append("\n");
  }
  return text;
}

// The connection is left to go with this process: closing it first would wait on the server,
// and nothing at the end of a test may wait without a bound.
XServer::~XServer() {
  if (slot_.lock >= 0) {
    return;  // kept for the next case: EndCase has left it as a new one
  }
  // The Windows programs first, with their Wine server, which would outlive the test.
  if (!Target().wine_end.empty() && std::system(Target().wine_end.c_str()) != 0) {
    std::fprintf(stderr, "could not end the Wine session: %s\n", Target().wine_end.c_str());
  }
  Reap(window_manager_);
  if (pid_ > 0) {
    kill(pid_, SIGTERM);
    if (!WaitUntil([this] { return waitpid(pid_, nullptr, WNOHANG) == pid_; }, 5000ms)) {
      std::fprintf(stderr, "the X server %s did not end within 5 s of SIGTERM; killed\n",
                   name_.c_str());
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
  }
  std::remove(log_.c_str());
}

Shot::Shot(int x, int y, int width, int height)
    : Shot(DefaultRootWindow(D()), x, y, width, height) {}

Shot::Shot(XWindow window, int x, int y, int width, int height)
    : x_(x), y_(y), width_(width), height_(height) {
  XImage* image = XGetImage(D(), window, x, y, static_cast<unsigned>(width),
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

void Process::End(std::chrono::milliseconds grace) {
  if (pid_ > 0 && kill(pid_, SIGTERM) == 0) {
    WaitUntil([this] { return waitpid(pid_, nullptr, WNOHANG) == pid_; }, grace);
  }
  Reap(pid_);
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

}  // namespace e2e
