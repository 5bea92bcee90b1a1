// The program on Qt's Wayland platform, in a Weston compositor that runs inside this test's
// X server (its x11 backend), so that real X input reaches it as Wayland input. Wayland lets
// the compositor place the window, so the test finds it on the screen by its swatches. The
// clipboard is read back with wl-paste.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstddef>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "tests/e2e/clipboard_tools.h"
#include "tests/e2e/harness.h"
#include "tests/e2e/layout.h"

namespace e2e {
namespace {

constexpr int kScreenWidth = 1024;
constexpr int kScreenHeight = 768;

class WaylandTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (Target().wine) {
      GTEST_SKIP() << "Wayland sessions are the Linux build's";
    }
    XServer::Get();
    char dir[] = "/tmp/hueplate-wayland-XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    runtime_ = dir;
    socket_ = "hueplate-" + std::to_string(getpid());
    // No panel: its launcher would open a terminal for a click that Weston takes before it has
    // seen the pointer arrive; no on-screen keyboard; no screen lock.
    std::ofstream(runtime_ + "/weston.ini") << "[core]\nidle-time=0\n"
                                               "[shell]\npanel-position=none\nlocking=false\n"
                                               "[input-method]\npath=\n";
    compositor_.emplace("weston --backend=x11-backend.so --socket=" + socket_ +
                            " --width=1000 --height=740 --config=" + runtime_ +
                            "/weston.ini >/dev/null 2>&1",
                        std::vector<std::string>{"XDG_RUNTIME_DIR=" + runtime_});
    struct stat info = {};
    ASSERT_TRUE(WaitUntil([&] { return stat((runtime_ + "/" + socket_).c_str(), &info) == 0; }))
        << "Weston did not start";
    program_.emplace(
        Target().command + " >/dev/null 2>&1",
        std::vector<std::string>{"XDG_RUNTIME_DIR=" + runtime_, "WAYLAND_DISPLAY=" + socket_,
                                 "QT_QPA_PLATFORM=wayland", "DISPLAY="});
    ASSERT_TRUE(WaitUntil([&] { return Locate(); })) << "the window did not show";
  }
  void TearDown() override {
    program_.reset();
    compositor_.reset();
    Shell("rm -rf '" + runtime_ + "'");
  }

  // Finds the client area, as the compositor placed it.
  bool Locate() {
    const std::optional<std::pair<int, int>> found = FindChartOnScreen(kScreenWidth, kScreenHeight);
    if (found) {
      std::tie(left_, top_) = *found;
    }
    return found.has_value();
  }
  // The program's window where the compositor put it. The pointer comes in from outside
  // Weston's window for every click: Weston follows the pointer only once it has seen it enter,
  // and one that was already inside when Weston's window appeared may never have been seen to.
  struct Window {
    const WaylandTest& test;
    Rgb Pixel(int x, int y) const {
      return Shot(test.left_ + x, test.top_ + y, 1, 1).At(test.left_ + x, test.top_ + y);
    }
    void Click(int x, int y, int button) const {
      ScreenMove(kScreenWidth - 1, kScreenHeight - 1);  // beside Weston's 1000 x 740 window
      ScreenClick(test.left_ + x, test.top_ + y, button);
    }
  };
  Window window() const { return {*this}; }
  std::optional<std::string> Paste(const std::string& type = "") const {
    return Shell("XDG_RUNTIME_DIR='" + runtime_ + "' WAYLAND_DISPLAY='" + socket_ +
                 "' timeout 5 wl-paste --no-newline" +
                 (type.empty() ? "" : " --type '" + type + "'") + " 2>/dev/null");
  }

  std::string runtime_;
  std::string socket_;
  std::optional<Process> compositor_;
  std::optional<Process> program_;
  int left_ = 0, top_ = 0;
};

TEST_F(WaylandTest, CopiesExactlyTheCodeByClickAndByKey) {
  // The compositor may still be showing the window in; clicking a swatch again is harmless.
  const bool clicked = WaitUntil(
      [&] {
        ClickSwatch(window(), 5);
        return WaitUntil([&] { return Marked(window(), 5); }, 500ms);
      },
      30000ms);
  if (!clicked) {
    Shot(0, 0, kScreenWidth, kScreenHeight).Save("wayland-screen");
  }
  ASSERT_TRUE(clicked) << "no click reached the window (screen in wayland-screen.ppm)";
  ClickClip(window());
  // wl-paste takes the keyboard while it runs, and a program without it may not set the
  // clipboard; so the click is known to be handled (a click after it has shown) before any
  // paste.
  ASSERT_TRUE(ChooseSwatch(window(), 0));
  ASSERT_TRUE(WaitUntil([&] { return Paste() == "\x06"; })) << "after a click on Clip";
  // Every type on offer holds the one byte.
  std::istringstream types(Shell("XDG_RUNTIME_DIR='" + runtime_ + "' WAYLAND_DISPLAY='" + socket_ +
                                 "' timeout 5 wl-paste --list-types")
                               .value_or(""));
  int offered = 0;
  for (std::string type; std::getline(types, type); ++offered) {
    EXPECT_EQ(Paste(type), "\x06") << type;
  }
  EXPECT_GT(offered, 0);

  // wl-paste takes the keyboard for a moment, so a key typed while it runs goes to it; a click
  // on a swatch gives the keyboard back, and a key lost that way is typed again.
  ASSERT_TRUE(ChooseSwatch(window(), 2));
  Shot(left_, top_, kWindowWidth, kWindowHeight).Save("wayland");
  EXPECT_TRUE(WaitUntil(
      [&] {
        ClickSwatch(window(), 2);
        ScreenKey("c");
        return WaitUntil([&] { return Paste() == "\x03"; }, 1500ms);
      },
      30000ms))
      << "after the c key";
}

// Weston draws no window decorations: Qt would draw its own, which offer maximise to a window
// of fixed size. With an X server on the desktop too, the window goes there, where the desktop's
// frame offers no maximise.
TEST_F(WaylandTest, WhereTheCompositorDrawsNoFrameTheWindowGoesToTheDesktopsXServer) {
  program_.reset();
  const App app("env -u QT_QPA_PLATFORM XDG_RUNTIME_DIR='" + runtime_ + "' WAYLAND_DISPLAY='" +
                socket_ + "' " + Target().command);
  EXPECT_EQ(app.Size(), kWindowSize);
  EXPECT_TRUE(ShowsFirstPicture(app));
}

// A DISPLAY that names no X server (one left from another session) does not take the window
// away from Wayland.
TEST_F(WaylandTest, ADisplayWithNoServerLeavesTheWindowOnWayland) {
  program_.reset();
  ASSERT_TRUE(WaitUntil([&] { return !Locate(); })) << "the first window did not go";
  program_.emplace(
      Target().command + " >/dev/null 2>&1",
      std::vector<std::string>{"XDG_RUNTIME_DIR=" + runtime_, "WAYLAND_DISPLAY=" + socket_,
                               "QT_QPA_PLATFORM=", "DISPLAY=:4095"});
  EXPECT_TRUE(WaitUntil([&] { return Locate(); })) << "the window did not show on Wayland";
}

// An X server that takes the connection and never answers (a DISPLAY naming a socket of
// another program's) does not keep the window from Wayland either.
TEST_F(WaylandTest, AnXServerThatNeverAnswersLeavesTheWindowOnWayland) {
  program_.reset();
  ASSERT_TRUE(WaitUntil([&] { return !Locate(); })) << "the first window did not go";
  // X clients try the display's abstract socket first: one there that listens and never takes
  // a connection, at a display number no server has.
  const int silent = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  int number = 5000 + (getpid() % 1000);
  for (;; ++number) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string name = "/tmp/.X11-unix/X" + std::to_string(number);
    name.copy(address.sun_path + 1, sizeof address.sun_path - 2);
    const socklen_t size = offsetof(sockaddr_un, sun_path) + 1 + name.size();
    if (bind(silent, reinterpret_cast<const sockaddr*>(&address), size) == 0) {
      break;
    }
  }
  ASSERT_EQ(listen(silent, 16), 0);
  program_.emplace(
      Target().command + " >/dev/null 2>&1",
      std::vector<std::string>{"XDG_RUNTIME_DIR=" + runtime_, "WAYLAND_DISPLAY=" + socket_,
                               "QT_QPA_PLATFORM=", "DISPLAY=:" + std::to_string(number)});
  EXPECT_TRUE(WaitUntil([&] { return Locate(); })) << "the window did not show on Wayland";
  program_.reset();
  close(silent);
}

// A desktop finds the window's icon by its app id, which must be the desktop entry's name
// (hueplate.desktop, as installed) whatever the program's file is called.
TEST_F(WaylandTest, ItsAppIdIsItsDesktopEntryWhateverItsFileIsCalled) {
  if (access(Target().command.c_str(), X_OK) != 0) {
    GTEST_SKIP() << "the program under test is started by a command, not a file to copy";
  }
  program_.reset();
  const std::string renamed = runtime_ + "/hueplate-1.0-renamed";
  ASSERT_TRUE(Shell("cp '" + Target().command + "' '" + renamed + "'").has_value());
  const std::string log = runtime_ + "/protocol.log";
  program_.emplace(
      "'" + renamed + "' 2>'" + log + "'",
      std::vector<std::string>{"XDG_RUNTIME_DIR=" + runtime_, "WAYLAND_DISPLAY=" + socket_,
                               "QT_QPA_PLATFORM=wayland", "DISPLAY=", "WAYLAND_DEBUG=client"});
  std::string app_id;
  ASSERT_TRUE(WaitUntil([&] {
    std::ifstream in(log);
    for (std::string line; std::getline(in, line);) {
      const std::size_t at = line.find("set_app_id(\"");
      if (at != std::string::npos) {
        app_id = line.substr(at + 12, line.find('"', at + 12) - (at + 12));
        return true;
      }
    }
    return false;
  })) << "the program gave no app id; it said:\n"
      << Shell("tail -c 2000 '" + log + "'").value_or("");
  EXPECT_EQ(app_id, "hueplate");
}

}  // namespace
}  // namespace e2e
