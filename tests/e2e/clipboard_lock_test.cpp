// Another Windows program holding the clipboard open while a copy happens (the Windows build
// under Wine): a short hold delays the copy, a long one makes it give up with the alert, and
// the window answers messages throughout.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <string>

#include "tests/e2e/clipboard_tools.h"
#include "tests/e2e/layout.h"
#include "tests/e2e/x11_session.h"

namespace e2e {
namespace {

struct HolderReport {
  std::string final_text;  // UTF-16 code units in hex, as the helper prints them
  long slowest_ms = -1;
  int unanswered = -1;
};

// Runs the helper holding the clipboard for `hold_ms`, calls `during` once it holds it, and
// reads its report when it is done.
template <typename During>
HolderReport HoldClipboard(int hold_ms, During during) {
  const std::string command = Target().hold_clipboard + " " + std::to_string(hold_ms);
  FILE* helper = popen(command.c_str(), "r");
  EXPECT_NE(helper, nullptr);
  HolderReport report;
  char line[256];
  bool holding = false;
  while (std::fgets(line, sizeof line, helper) != nullptr) {
    std::string text(line);
    text.erase(text.find_last_not_of("\r\n") + 1);  // the helper's lines end Windows-style
    if (!holding && text.starts_with("holding")) {
      holding = true;
      during();
    } else if (text.starts_with("final")) {
      report.final_text = text.substr(5);
    } else {
      std::sscanf(line, "slowest %ld", &report.slowest_ms);
      std::sscanf(line, "unanswered %d", &report.unanswered);
    }
  }
  EXPECT_EQ(pclose(helper), 0);
  EXPECT_TRUE(holding) << "the helper never held the clipboard";
  return report;
}

class ClipboardLockTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(Target().hold_clipboard.empty()) << "needs --hueplate-hold-clipboard";
    ASSERT_TRUE(WaitUntil([&] { return MarkPixel(app_, 0) != PlainPixel(app_, 0); }));
    ASSERT_TRUE(WaitForClipboardBridge(app_));
    app_.Click(SwatchX(12), SwatchY(4, 12));
    ASSERT_TRUE(WaitUntil([&] { return MarkPixel(app_, 4) != PlainPixel(app_, 4); }));
  }
  void ClickClip() { app_.Click(kClipX + 68, kClipY + 20); }

  App app_;
};

TEST_F(ClipboardLockTest, AShortHoldOnlyDelaysTheCopy) {
  BellWatch bell;
  const HolderReport report = HoldClipboard(300, [&] { ClickClip(); });
  EXPECT_EQ(report.final_text, " 0005");
  EXPECT_EQ(ReadSelection("UTF8_STRING"), "\x05");
  EXPECT_EQ(report.unanswered, 0);
  EXPECT_LT(report.slowest_ms, 250);
  EXPECT_EQ(bell.Rings(), 0);
}

TEST_F(ClipboardLockTest, ALongHoldGivesUpWithTheAlertAndLeavesTheOldText) {
  BellWatch bell;
  std::chrono::steady_clock::time_point clicked;
  std::chrono::steady_clock::time_point rang;
  const HolderReport report = HoldClipboard(10000, [&] {
    clicked = std::chrono::steady_clock::now();
    ClickClip();
    EXPECT_TRUE(WaitUntil([&] { return bell.Rings() > 0; }, 5000ms)) << "no alert";
    rang = std::chrono::steady_clock::now();
  });
  // Given up after about a second: tried a while, and not for the whole ten.
  const auto gave_up = std::chrono::duration_cast<std::chrono::milliseconds>(rang - clicked);
  EXPECT_GE(gave_up.count(), 400);
  EXPECT_LE(gave_up.count(), 3000);
  EXPECT_EQ(bell.Rings(), 1);
  // " old text", as the helper prints it
  EXPECT_EQ(report.final_text, " 006f 006c 0064 0020 0074 0065 0078 0074");
  EXPECT_EQ(report.unanswered, 0);
  EXPECT_LT(report.slowest_ms, 250);
}

}  // namespace
}  // namespace e2e
