// The clipboard's retries: a busy clipboard is tried again with the window kept alive, a copy
// whose text still has not landed sounds the alert once, and copies asked for while one
// retries join it.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "toolkit/clipboard.h"

namespace {

using namespace std::chrono_literals;

// A clipboard that refuses the first `busy_clears` clears and `busy_sets` sets.
class BusyPort final : public tk::ClipboardPort {
 public:
  int busy_clears = 0;
  int busy_sets = 0;
  std::vector<std::string> log;
  std::string text = "held by someone else";
  std::chrono::milliseconds paused{0};
  std::function<void()> during_pause;  // what the window handles while the copy waits

  bool TryClear() override {
    log.emplace_back("clear");
    if (busy_clears > 0) {
      --busy_clears;
      return false;
    }
    text.clear();
    return true;
  }
  bool TrySetText(std::string_view new_text) override {
    log.emplace_back("set");
    if (busy_sets > 0) {
      --busy_sets;
      return false;
    }
    text = new_text;
    return true;
  }
  void Pause(std::chrono::milliseconds duration) override {
    log.emplace_back("pause");
    paused += duration;
    if (during_pause) {
      during_pause();
    }
  }
  void Alert() override { log.emplace_back("alert"); }

  int Count(const std::string& entry) const {
    return static_cast<int>(std::count(log.begin(), log.end(), entry));
  }
};

void Copy(tk::Clipboard& clipboard, const char* code = "\x05") {
  clipboard.Clear();
  clipboard.SetText(code);
}

constexpr int kAttempts = tk::PatientClipboard::kAttempts;

TEST(PatientClipboardTest, AFreeClipboardIsUsedAtOnce) {
  BusyPort port;
  tk::PatientClipboard clipboard(port);
  Copy(clipboard);
  EXPECT_EQ(port.log, (std::vector<std::string>{"clear", "set"}));
  EXPECT_EQ(port.text, "\x05");
}

TEST(PatientClipboardTest, ABusyClipboardIsTriedAgainWithPausesBetween) {
  BusyPort port;
  port.busy_clears = 2;
  port.busy_sets = 1;
  tk::PatientClipboard clipboard(port);
  Copy(clipboard);
  EXPECT_EQ(port.log, (std::vector<std::string>{"clear", "pause", "clear", "pause", "clear", "set",
                                                "pause", "set"}));
  EXPECT_EQ(port.text, "\x05");
}

struct FailureCase {
  const char* name;
  int busy_clears;
  int busy_sets;
  const char* held_after;  // what the clipboard holds when the copy is over
  int alerts;              // 1 exactly when the code did not land
};

void PrintTo(const FailureCase& c, std::ostream* out) { *out << c.name; }

class PatientClipboardFailureTest : public ::testing::TestWithParam<FailureCase> {};

// However it fails, the copy ends within its time, alerts only when the code is not on the
// clipboard, and never leaves a partly written text: the clipboard holds the old text,
// nothing, or the new one.
TEST_P(PatientClipboardFailureTest, EndsWithinASecondAndAlertsOnlyWhenTheCodeIsMissing) {
  const FailureCase& c = GetParam();
  BusyPort port;
  port.busy_clears = c.busy_clears;
  port.busy_sets = c.busy_sets;
  tk::PatientClipboard clipboard(port);
  std::vector<std::string> landed;
  clipboard.SetLanded([&](std::string_view text) { landed.emplace_back(text); });
  Copy(clipboard);
  EXPECT_EQ(port.Count("alert"), c.alerts);
  EXPECT_EQ(port.text, c.held_after);
  // Told as landed exactly when it did: a screen reader hears either that or the alert.
  EXPECT_EQ(landed, c.alerts == 0 ? std::vector<std::string>{"\x05"} : std::vector<std::string>{});
  EXPECT_LE(port.paused, 1000ms);
  EXPECT_GE(port.paused, 400ms) << "gives the other program a fair chance";

  // The next copy, with the clipboard free again, works and is silent.
  port.log.clear();
  Copy(clipboard);
  EXPECT_EQ(port.log, (std::vector<std::string>{"clear", "set"}));
  EXPECT_EQ(port.text, "\x05");
}

INSTANTIATE_TEST_SUITE_P(
    Failures, PatientClipboardFailureTest,
    ::testing::Values(FailureCase{"Locked", kAttempts, kAttempts, "held by someone else", 1},
                      FailureCase{"ClearedThenLost", 0, kAttempts, "", 1},
                      FailureCase{"TextStillArrives", kAttempts, 0, "\x05", 0},
                      FailureCase{"TextArrivesAtTheLastTry", kAttempts, kAttempts - 1, "\x05", 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PatientClipboardTest, EachFailingCopyAlertsAgain) {
  BusyPort port;
  tk::PatientClipboard clipboard(port);
  for (int copy = 1; copy <= 3; ++copy) {
    port.busy_clears = kAttempts;
    port.busy_sets = kAttempts;
    Copy(clipboard);
    EXPECT_EQ(port.Count("alert"), copy);
  }
}

// Copies asked for while one waits (the user pressing c again and again) join it: no try of
// their own, no time of their own, and the newest code is the one that lands.
TEST(PatientClipboardTest, CopiesAskedForWhileOneRetriesJoinIt) {
  for (const int busy_clears : {0, 3}) {  // joining while it clears, and while it sets
    BusyPort port;
    port.busy_clears = busy_clears;
    port.busy_sets = 3;
    tk::PatientClipboard clipboard(port);
    std::vector<std::string> landed;
    clipboard.SetLanded([&](std::string_view text) { landed.emplace_back(text); });
    char newest = '\x01';
    port.during_pause = [&] {
      const std::string code(1, ++newest);
      Copy(clipboard, code.c_str());
    };
    Copy(clipboard);
    SCOPED_TRACE(busy_clears);
    EXPECT_EQ(port.text, std::string(1, newest));
    EXPECT_EQ(port.Count("clear"), busy_clears + 1);
    EXPECT_EQ(port.Count("set"), 4);
    EXPECT_EQ(port.Count("alert"), 0);
    EXPECT_EQ(landed, std::vector<std::string>{std::string(1, newest)}) << "once, the newest";
  }
}

// A copy that gives up gives up once for everything that joined it: one alert, one second.
TEST(PatientClipboardTest, ABurstOfCopiesThatFailsAlertsOnce) {
  BusyPort port;
  port.busy_clears = 1000;
  port.busy_sets = 1000;
  tk::PatientClipboard clipboard(port);
  port.during_pause = [&] {
    for (int i = 0; i < 3; ++i) {
      Copy(clipboard, "\x02");
    }
  };
  Copy(clipboard);
  EXPECT_EQ(port.Count("alert"), 1);
  EXPECT_LE(port.paused, 1000ms);
  EXPECT_EQ(port.Count("clear") + port.Count("set"), 2 * kAttempts);
  EXPECT_EQ(port.text, "held by someone else");
}

}  // namespace
