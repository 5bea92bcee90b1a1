// Wayland compositors that misbehave (say nothing, answer garbage, half a message or the start
// of a huge one, offer globals by the hundred thousand or without end, hang up): where the
// desktop's X server answers, the Linux build shows its window there at once and copies; where
// none does, it says in one line that the compositor failed and ends with status 1.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "tests/e2e/clipboard_tools.h"
#include "tests/e2e/harness.h"
#include "tests/e2e/layout.h"

namespace e2e {
namespace {

struct Hostile {
  const char* name;
  const char* mode;  // fake_compositor's
};
void PrintTo(const Hostile& hostile, std::ostream* out) { *out << hostile.name; }

const Hostile kHostile[] = {
    {"TakesClientsInAndSaysNothing", "silent"},
    {"HangsUp", "hang-up"},
    {"AnswersGarbage", "garbage"},
    {"SendsHalfAMessage", "half"},
    {"SendsTheStartOfAHugeMessage", "huge"},
    {"Offers200000Globals", "globals 200000"},
    {"OffersGlobalsWithoutEnd", "stream"},
};

// The compositor, in a runtime folder of its own, and the environment that names it.
class CompositorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (Target().wine) {
      GTEST_SKIP() << "Wayland is the Linux build's";
    }
    XServer::Get();
    ASSERT_NE(mkdtemp(runtime_.data()), nullptr);
  }
  void TearDown() override {
    compositor_.reset();
    Shell("rm -rf '" + runtime_ + "'");
  }
  void Start(const std::string& mode) {
    const std::string said = runtime_ + "/said";
    compositor_.emplace(std::string(HUEPLATE_FAKE_COMPOSITOR) + " " + mode + " " + runtime_ +
                        "/wayland-hostile >" + said);
    ASSERT_TRUE(WaitUntil([&] {
      std::ifstream file(said);
      return std::string(std::istreambuf_iterator<char>(file), {}) == "ready\n";
    })) << "fake_compositor "
        << mode << " did not start";
  }
  std::string Environment() const {
    return "XDG_RUNTIME_DIR='" + runtime_ + "' WAYLAND_DISPLAY=wayland-hostile";
  }

 private:
  std::string runtime_ = "/tmp/hueplate-compositor-XXXXXX";
  std::optional<Process> compositor_;
};

class HostileCompositorTest : public CompositorTest, public ::testing::WithParamInterface<Hostile> {
 protected:
  void SetUp() override {
    CompositorTest::SetUp();
    if (!IsSkipped()) {
      Start(GetParam().mode);
    }
  }
};

TEST_P(HostileCompositorTest, TheWindowShowsOnTheXServerAndCopies) {
  const auto launched = std::chrono::steady_clock::now();
  App app("env -u QT_QPA_PLATFORM " + Environment() + " " + Target().command);
  ASSERT_TRUE(ShowsFirstPicture(app));
  // The compositor gets half a second; a program left to wait on it would never show.
  EXPECT_LT(std::chrono::steady_clock::now() - launched, std::chrono::seconds(10));
  ASSERT_TRUE(PutOnSelection("before"));
  EXPECT_TRUE(ChooseAndCopy(app, 4));
}

TEST_P(HostileCompositorTest, WithoutAnXServerOneLineNamesTheCompositor) {
  const auto [output, status] = RunToEnd("timeout -s KILL 30 env -u DISPLAY -u QT_QPA_PLATFORM " +
                                         Environment() + " " + Target().command);
  ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status) << ":\n" << output;
  EXPECT_EQ(WEXITSTATUS(status), 1);
  EXPECT_TRUE(output.starts_with("hueplate: cannot start: the Wayland compositor")) << output;
  EXPECT_NE(output.find("WAYLAND_DISPLAY=wayland-hostile"), std::string::npos) << output;
  EXPECT_EQ(output.find('\n'), output.size() - 1) << "more than one line:\n" << output;
}

INSTANTIATE_TEST_SUITE_P(Compositors, HostileCompositorTest, ::testing::ValuesIn(kHostile),
                         [](const auto& info) { return std::string(info.param.name); });

// Asked for Wayland by name, the program meets the compositor only through the toolkit, which
// ends the program itself when the compositor hangs up (while the toolkit starts, or a moment
// later, as the machine's speed has it): the program says so last, in a line that names the
// compositor.
TEST_F(CompositorTest, AHangUpWhileTheToolkitStartsIsSaid) {
  Start("hang-up");
  const auto [output, status] =
      RunToEnd("timeout -s KILL 30 env -u DISPLAY QT_QPA_PLATFORM=wayland " + Environment() + " " +
               Target().command);
  ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status) << ":\n" << output;
  EXPECT_EQ(WEXITSTATUS(status), 1);
  ASSERT_TRUE(output.ends_with("\n")) << output;
  const std::string last = output.substr(output.rfind('\n', output.size() - 2) + 1);
  EXPECT_TRUE(last.starts_with("hueplate: ")) << output;
  EXPECT_NE(last.find("Wayland compositor (WAYLAND_DISPLAY=wayland-hostile)"), std::string::npos)
      << output;
}

}  // namespace
}  // namespace e2e
