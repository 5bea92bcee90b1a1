// The program as a process among others: signals in bursts or ignored by its parent, an error
// output nobody reads, and starts that cannot show the window.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <ostream>
#include <string>
#include <utility>

#include "tests/e2e/clipboard_tools.h"
#include "tests/e2e/harness.h"
#include "tests/e2e/layout.h"

namespace e2e {
namespace {

// Still answering: a click moves the mark and c copies its code.
void ExpectAnswering(App& app, int swatch) {
  ASSERT_TRUE(app.Running());
  EXPECT_TRUE(ChooseAndCopy(app, swatch));
  EXPECT_TRUE(Marked(app, swatch));
}

class ProcessTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (Target().wine) {
      GTEST_SKIP() << "signals and start-up of the Linux build";
    }
  }
};

// Thousands of signals at once are one request to close: the program ends normally, at once.
TEST_F(ProcessTest, ABurstOfSignalsEndsTheProgramNormally) {
  App app;
  ASSERT_TRUE(ShowsFirstPicture(app));
  constexpr std::array kSignals{SIGTERM, SIGINT, SIGHUP};
  for (int i = 0; i < 10000; ++i) {
    app.Signal(kSignals[static_cast<std::size_t>(i) % kSignals.size()]);
  }
  const std::optional<int> status = app.WaitForExit(1000ms);
  ASSERT_TRUE(status.has_value()) << "still running a second after the burst";
  EXPECT_EQ(*status, 0);
}

// Started as nohup or a shell's background job starts it, the ignored signals stay ignored;
// the others still close it.
TEST_F(ProcessTest, SignalsIgnoredByTheParentStayIgnored) {
  App app("sh -c 'trap \"\" HUP INT; exec " + Target().command + "'");
  ASSERT_TRUE(ShowsFirstPicture(app));
  app.Signal(SIGHUP);
  app.Signal(SIGINT);
  ExpectAnswering(app, 3);
  app.Signal(SIGTERM);
  const std::optional<int> status = app.WaitForExit(3000ms);
  ASSERT_TRUE(status.has_value());
  EXPECT_EQ(*status, 0);
}

// Its error output is a pipe whose reader has gone, and the toolkit has things to say (here,
// all its debug output): the program goes on.
TEST_F(ProcessTest, AnErrorOutputWithNoReaderIsHarmless) {
  App app("sh -c 'QT_LOGGING_RULES=\"*.debug=true\" " + Target().command +
          " 2>&1 >/dev/null | true'");
  ASSERT_TRUE(ShowsFirstPicture(app));
  ExpectAnswering(app, 5);
  ExpectAnswering(app, 2);
  EXPECT_TRUE(app.Running());
}

struct StartupFailure {
  const char* name;
  const char* environment;  // for env(1): what to set and unset
  const char* says;         // how the one line starts
  const char* names;        // what the line names besides
};
void PrintTo(const StartupFailure& c, std::ostream* out) { *out << c.name; }

// With a display of its own to find and a runtime folder, as a session has (else Qt says that
// it made one up), where a case does not take them away.
class FailedStartTest : public ProcessTest, public ::testing::WithParamInterface<StartupFailure> {
 protected:
  void SetUp() override {
    ProcessTest::SetUp();
    XServer::Get();
    ASSERT_NE(mkdtemp(runtime_.data()), nullptr);
    setenv("XDG_RUNTIME_DIR", runtime_.c_str(), 1);
  }
  void TearDown() override {
    unsetenv("XDG_RUNTIME_DIR");
    rmdir(runtime_.c_str());
  }

 private:
  std::string runtime_ = "/tmp/hueplate-runtime-XXXXXX";
};

// A start that cannot show the window: one plain line that names the real cause (no display,
// with what to set; or Qt's reason), status 1, no signal, nothing else said.
TEST_P(FailedStartTest, SaysWhyInOneLineAndEnds) {
  const std::string environment = GetParam().environment;
  if (Target().sanitized && environment.find("ulimit -v") != std::string::npos) {
    GTEST_SKIP() << "the sanitizers need more address space than the limit leaves";
  }
  const auto [output, status] = RunToEnd("env " + environment + " " + Target().command);
  ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status) << ":\n" << output;
  EXPECT_EQ(WEXITSTATUS(status), 1);
  EXPECT_TRUE(output.starts_with(GetParam().says)) << output;
  EXPECT_NE(output.find(GetParam().names), std::string::npos) << output;
  EXPECT_EQ(output.find('\n'), output.size() - 1) << "more than one line:\n" << output;
}

constexpr const char* kNoDisplay = "hueplate: cannot open a display (";
constexpr const char* kCannotStart = "hueplate: cannot start: ";

INSTANTIATE_TEST_SUITE_P(
    Situations, FailedStartTest,
    ::testing::Values(
        StartupFailure{"XServerNotThere", "-u WAYLAND_DISPLAY DISPLAY=:999", kNoDisplay, "DISPLAY"},
        StartupFailure{"NoDisplayAtAll", "-u WAYLAND_DISPLAY -u DISPLAY", kNoDisplay, "DISPLAY"},
        StartupFailure{"WaylandWithoutCompositor",
                       "-u DISPLAY QT_QPA_PLATFORM=wayland WAYLAND_DISPLAY=hueplate-none",
                       kNoDisplay, "WAYLAND_DISPLAY"},
        StartupFailure{"WaylandWithoutRuntimeDir",
                       "-u DISPLAY -u XDG_RUNTIME_DIR QT_QPA_PLATFORM=wayland", kNoDisplay,
                       "WAYLAND_DISPLAY"},
        // The display is there; what fails is the platform.
        StartupFailure{"UnknownPlatform", "QT_QPA_PLATFORM=hueplate-none", kCannotStart,
                       "\"hueplate-none\""},
        StartupFailure{"PlatformWithoutScreens", "QT_QPA_PLATFORM=linuxfb:fb=/dev/null",
                       kCannotStart, "no screen"},
        // The plugin is installed but cannot be mapped: the system's loader says so (Qt only
        // that it could not load it, and since 6.5 first a guess at a missing library).
        StartupFailure{"PlatformPluginCannotBeMapped", "sh -c 'ulimit -v 80000; exec \"$0\"'",
                       kCannotStart, "failed to map segment"},
        StartupFailure{"ScaleTooLargeToDraw", "QT_SCALE_FACTOR=124", kCannotStart,
                       "too large to draw"},
        // A scale that is no number above 0, or one so large that Qt's own arithmetic wraps:
        // the scale is named as the cause.
        StartupFailure{"ScaleNotANumber", "QT_SCALE_FACTOR=nan", kCannotStart,
                       "is no number above 0 (QT_SCALE_FACTOR=nan)"},
        StartupFailure{"ScaleBelowZero", "QT_SCALE_FACTOR=-1", kCannotStart,
                       "scale (-1) is no number above 0 (QT_SCALE_FACTOR=-1)"},
        StartupFailure{"ScaleOfABillion", "QT_SCALE_FACTOR=1e9", kCannotStart,
                       "(QT_SCALE_FACTOR=1e9)"}),
    [](const auto& info) { return std::string(info.param.name); });

// Started with its error output closed and a runtime folder Qt warns about (so that Qt has a
// warning to write), the program still shows its window and copies: its messages do not go
// into the display's socket, which would otherwise have taken the free descriptor.
TEST_F(ProcessTest, ClosedStandardFilesKeepNothingFromShowing) {
  const std::string runtime =
      ::testing::TempDir() + "hueplate-open-runtime-" + std::to_string(getpid());
  const std::shared_ptr<void> removed(nullptr, [&](void*) { Shell("rm -rf '" + runtime + "'"); });
  ASSERT_TRUE(Shell("mkdir -p -m 755 '" + runtime + "'").has_value());
  App app("env XDG_RUNTIME_DIR='" + runtime + "' sh -c 'exec " + Target().command + " 2>&-'");
  ASSERT_TRUE(ShowsFirstPicture(app));
  ASSERT_TRUE(PutOnSelection("before"));
  EXPECT_TRUE(ChooseAndCopy(app, 5));
}

// What the program says about the runtime folder, started from a shell with none (outside a
// login session, as root in a container) or with one Qt cannot use as it is: Qt's notice that
// it makes one of its own is not said, a folder with the wrong permissions is. Qt looks for the
// folder only where it needs one: on Wayland, for the window's buffers, where the system has no
// anonymous memory files (as without_memfd.cpp makes it), once the window draws; some releases
// (6.4) at the start on X11 too.
struct RuntimeFolder {
  const char* name;
  const char* mode;  // of a folder made for XDG_RUNTIME_DIR; none: the variable is unset
  const char* said;  // in what the program writes on its error output; none: nothing of it
  bool wayland;      // on Qt's Wayland platform, in a Weston of its own, without memfd_create
};
void PrintTo(const RuntimeFolder& folder, std::ostream* out) { *out << folder.name; }

class RuntimeFolderTest : public ProcessTest, public ::testing::WithParamInterface<RuntimeFolder> {
 protected:
  // Shows the window with `environment` (for env(1)), its error output into `said`, and
  // closes it as its close button does.
  static void ShowAndClose(const std::string& environment, const std::string& said) {
    App app("env " + environment + " sh -c 'exec " + Target().command + " 2>\"$0\"' '" + said +
            "'");
    ASSERT_TRUE(ShowsFirstPicture(app));
    app.Close();
    ASSERT_EQ(app.WaitForExit(10000ms), 0);
  }
  // The same on Wayland, in a Weston nested in the test's X server, whose socket is named by
  // its path: the program's runtime folder is the case's. SIGTERM closes the window as its
  // close button does.
  static void ShowAndCloseOnWayland(const std::string& dir, const std::string& environment,
                                    const std::string& said) {
    const std::string compositor = dir + "/compositor";
    ASSERT_TRUE(Shell("mkdir -m 700 '" + compositor + "'").has_value());
    std::ofstream(compositor + "/weston.ini") << "[core]\nidle-time=0\n"
                                                 "[shell]\npanel-position=none\nlocking=false\n"
                                                 "[input-method]\npath=\n";
    const Process weston(
        "weston --backend=x11-backend.so --socket=wayland-0 --width=1000 "
        "--height=740 --config=" +
            compositor + "/weston.ini >/dev/null 2>&1",
        {"XDG_RUNTIME_DIR=" + compositor});
    ASSERT_TRUE(WaitUntil([&] {
      return Shell("test -S '" + compositor + "/wayland-0'").has_value();
    })) << "Weston did not start";
    Process program("env " + environment + " " + Target().command + " 2>'" + said + "'",
                    {std::string("LD_PRELOAD=") + HUEPLATE_WITHOUT_MEMFD, "QT_QPA_PLATFORM=wayland",
                     "WAYLAND_DISPLAY=" + compositor + "/wayland-0", "DISPLAY=", "TMPDIR=" + dir});
    EXPECT_TRUE(WaitUntil([] { return FindChartOnScreen().has_value(); }))
        << "the window did not show; the program said:\n"
        << Shell("cat '" + said + "'").value_or("");
    program.End(10000ms);
  }
};

TEST_P(RuntimeFolderTest, OnlyWhatMattersIsSaid) {
  if (GetParam().wayland && Target().sanitized) {
    GTEST_SKIP() << "a library preloaded before the sanitizers' runtime stops the program";
  }
  const std::string dir = ::testing::TempDir() + "hueplate-runtime-" + std::to_string(getpid());
  const std::shared_ptr<void> removed(nullptr, [&](void*) { Shell("rm -rf '" + dir + "'"); });
  ASSERT_TRUE(Shell("mkdir -p '" + dir + "'").has_value());
  std::string environment = "-u XDG_RUNTIME_DIR";
  if (GetParam().mode != nullptr) {
    ASSERT_TRUE(Shell("mkdir -m " + std::string(GetParam().mode) + " '" + dir + "/run'"));
    environment = "XDG_RUNTIME_DIR='" + dir + "/run'";
  }
  if (GetParam().wayland) {
    ShowAndCloseOnWayland(dir, environment, dir + "/said");
  } else {
    ShowAndClose(environment, dir + "/said");
  }
  const std::string said = Shell("cat '" + dir + "/said'").value_or("");
  EXPECT_EQ(said.find("XDG_RUNTIME_DIR not set"), std::string::npos) << said;
  if (GetParam().said != nullptr) {
    EXPECT_NE(said.find(GetParam().said), std::string::npos) << said;
  }
}

INSTANTIATE_TEST_SUITE_P(Folders, RuntimeFolderTest,
                         ::testing::Values(RuntimeFolder{"None", nullptr, nullptr, false},
                                           RuntimeFolder{"NoneOnWayland", nullptr, nullptr, true},
                                           RuntimeFolder{"OpenToOthers", "755",
                                                         "wrong permissions on runtime directory",
                                                         true}),
                         [](const auto& info) { return std::string(info.param.name); });

// Told to make warnings fatal, Qt aborts on the first one: the program holds none back, so
// what made it abort is said first.
TEST_F(ProcessTest, AFatalWarningIsSaidBeforeTheAbort) {
  const std::string output =
      RunToEnd("env QT_FATAL_WARNINGS=1 QT_QPA_PLATFORM=hueplate-none " + Target().command).first;
  EXPECT_NE(output.find("hueplate-none"), std::string::npos) << output;
}

}  // namespace
}  // namespace e2e
