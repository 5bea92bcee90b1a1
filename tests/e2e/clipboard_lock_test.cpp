// Another Windows program holding the clipboard open while a copy happens (the Windows build
// under Wine): a short hold delays the copy, a long one makes it give up with the alert, and
// the window answers messages throughout.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "tests/e2e/clipboard_tools.h"
#include "tests/e2e/harness.h"
#include "tests/e2e/layout.h"

namespace e2e {
namespace {

class ClipboardLockTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (Target().hold_clipboard.empty()) {
      GTEST_SKIP() << "needs a Windows program to hold the clipboard (--hueplate-hold-clipboard)";
    }
    ASSERT_TRUE(ShowsFirstPicture(app_));
    ASSERT_TRUE(WaitForClipboardBridge(app_));
    ASSERT_TRUE(ChooseSwatch(app_, 4));
  }

  App app_;
};

// A hold shorter than the copy's patience only delays it, with no alert: also one that outlasts
// the clear's tries, where the text still lands.
class ShortHoldTest : public ClipboardLockTest, public ::testing::WithParamInterface<int> {};

TEST_P(ShortHoldTest, OnlyDelaysTheCopy) {
  BellWatch bell;
  const HolderReport report = HoldClipboard(GetParam(), [&] { ClickClip(app_); });
  EXPECT_EQ(report.final_text, " 0005");
  EXPECT_EQ(ReadSelection("UTF8_STRING"), "\x05");
  EXPECT_EQ(report.unanswered, 0);
  EXPECT_LT(report.slowest_ms, 250);
  EXPECT_EQ(bell.Rings(), 0) << "the alert sounded although the code was copied";
}

INSTANTIATE_TEST_SUITE_P(Holds, ShortHoldTest, ::testing::Values(300, 700),
                         [](const auto& info) { return std::to_string(info.param) + "ms"; });

// A swatch chosen while the copy waits is no copy: what lands once the hold ends is the code
// that was chosen when c was typed.
TEST_F(ClipboardLockTest, AChoiceMadeWhileTheCopyWaitsIsNotWhatLands) {
  BellWatch bell;
  const HolderReport report = HoldClipboard(700, [&] {
    app_.Type("c");
    app_.Key("Down");
    EXPECT_TRUE(WaitUntil([&] { return Marked(app_, 5); }, 5000ms)) << "Down chose nothing";
  });
  EXPECT_EQ(report.final_text, " 0005");
  EXPECT_TRUE(WaitUntil([] { return ReadSelection("UTF8_STRING") == "\x05"; }));
  EXPECT_EQ(bell.Rings(), 0);
}

TEST_F(ClipboardLockTest, ALongHoldGivesUpWithTheAlertAndLeavesTheOldText) {
  BellWatch bell;
  std::chrono::steady_clock::time_point clicked;
  std::chrono::steady_clock::time_point rang;
  const HolderReport report = HoldClipboard(10000, [&] {
    clicked = std::chrono::steady_clock::now();
    ClickClip(app_);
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
