// The program as a process among others: signals in bursts or ignored by its parent, an error
// output nobody reads, and no display to open.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <csignal>
#include <cstdio>
#include <string>

#include "tests/e2e/clipboard_tools.h"
#include "tests/e2e/layout.h"
#include "tests/e2e/x11_session.h"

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
  ASSERT_TRUE(WaitUntil([&] { return Marked(app, 0); }));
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
  ASSERT_TRUE(WaitUntil([&] { return Marked(app, 0); }));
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
  ASSERT_TRUE(WaitUntil([&] { return Marked(app, 0); }));
  ExpectAnswering(app, 5);
  ExpectAnswering(app, 2);
  EXPECT_TRUE(app.Running());
}

struct NoDisplay {
  const char* name;
  const char* environment;  // for env(1): what to set and unset
};
void PrintTo(const NoDisplay& c, std::ostream* out) { *out << c.name; }

class NoDisplayTest : public ProcessTest, public ::testing::WithParamInterface<NoDisplay> {};

// No display to open: one plain line that says so and what to set, status 1, no core.
TEST_P(NoDisplayTest, SaysSoInOneLineAndEnds) {
  const std::string command =
      "env " + std::string(GetParam().environment) + " " + Target().command + " 2>&1";
  FILE* program = popen(command.c_str(), "r");
  ASSERT_NE(program, nullptr);
  std::string output;
  std::array<char, 512> buffer{};
  while (std::fgets(buffer.data(), static_cast<int>(buffer.size()), program) != nullptr) {
    output += buffer.data();
  }
  const int status = pclose(program);
  ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status) << ":\n" << output;
  EXPECT_EQ(WEXITSTATUS(status), 1);
  EXPECT_TRUE(output.starts_with("hueplate: cannot open a display (")) << output;
  EXPECT_NE(output.find("DISPLAY"), std::string::npos) << output;
  EXPECT_EQ(output.find('\n'), output.size() - 1) << "more than one line:\n" << output;
}

INSTANTIATE_TEST_SUITE_P(
    Situations, NoDisplayTest,
    ::testing::Values(NoDisplay{"XServerNotThere", "-u WAYLAND_DISPLAY DISPLAY=:999"},
                      NoDisplay{"NoDisplayAtAll", "-u WAYLAND_DISPLAY -u DISPLAY"},
                      NoDisplay{"WaylandWithoutCompositor",
                                "-u DISPLAY QT_QPA_PLATFORM=wayland WAYLAND_DISPLAY=hueplate-none"},
                      NoDisplay{"WaylandWithoutRuntimeDir",
                                "-u DISPLAY -u XDG_RUNTIME_DIR QT_QPA_PLATFORM=wayland"},
                      NoDisplay{"UnknownPlatform", "QT_QPA_PLATFORM=hueplate-none"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace e2e
