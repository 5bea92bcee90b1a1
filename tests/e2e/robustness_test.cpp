// What the desktop may do to the program: its X server dies; thousands of real events of every
// kind arrive, with the window unmapped and mapped between them.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "tests/e2e/clipboard_tools.h"
#include "tests/e2e/harness.h"
#include "tests/e2e/layout.h"

namespace e2e {
namespace {

TEST(RobustnessTest, WhenTheXServerDiesTheProgramEndsAtOnceWithAnError) {
  App app;
  ASSERT_TRUE(ShowsFirstPicture(app));
  XServer::Get().Kill();
  const std::optional<int> status = app.WaitForExit(3000ms);
  ASSERT_TRUE(status.has_value()) << "still running without its X server";
  EXPECT_NE(*status, 0);
  EXPECT_LT(*status, 128) << "ended by signal " << *status - 128 << ", not by exiting";
}

// Another program taking the clipboard the moment after a copy: the program lets it go, with
// no error and no attempt to take it back.
TEST(RobustnessTest, AClipboardTakenRightAfterACopyStaysTaken) {
  App app;
  ASSERT_TRUE(ShowsFirstPicture(app));
  ASSERT_TRUE(WaitForClipboardBridge(app));
  // Every round copies another code, none of them the bridge check's: a copy seen on the
  // clipboard is this round's.
  ASSERT_TRUE(ChooseSwatch(app, 1));
  for (int round = 0; round < 5; ++round) {
    ASSERT_TRUE(PutOnSelection("before"));
    const std::string code(1, static_cast<char>(round + 2));  // swatch round + 1's
    ASSERT_TRUE(CopyLands(app, code, [&] { ClickClip(app); }));
    ASSERT_TRUE(PutOnSelection("theirs " + std::to_string(round)));
    const int swatch = 2 + round;
    // Handled after the copy and the takeover.
    ASSERT_TRUE(ChooseSwatch(app, swatch));
    EXPECT_EQ(ReadSelection("UTF8_STRING"), "theirs " + std::to_string(round));
  }
  EXPECT_TRUE(app.Running());
}

// Twenty thousand random clicks, drags, right clicks and keys, and unmapping and mapping, at the
// pace the program takes them (every hundred events the test waits until it has caught up).
// Then the program still answers, shows what it should, copies, and has not grown.
TEST(RobustnessTest, SoakOfRandomRealInput) {
  if (Target().wine || Target().sanitized) {
    GTEST_SKIP() << "the soak runs once, on the Linux build as shipped";
  }
  App app;
  ASSERT_TRUE(ShowsFirstPicture(app));
  std::mt19937 random(20261222);
  auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
  const char* const keys[] = {"c", "C", "x", "Tab", "Down", "Up", "Left", "Right", "1", "space"};
  long resident_before = 0;

  for (int event = 0; event < 20000; ++event) {
    switch (pick(8)) {
      case 0:
        app.Click(SwatchX(pick(25) - 2), SwatchY(pick(8), pick(25) - 2));
        break;
      case 1:
        app.Click(kOptionX + pick(60) - 30, kOptionY[static_cast<std::size_t>(pick(2))]);
        break;
      case 2:
        app.Click(kClipX + pick(kClipWidth + 20) - 10, kClipY + pick(kClipHeight + 10) - 5,
                  1 + pick(3));
        break;
      case 3:  // a drag that may leave Clip and come back
        app.Press(kClipX + pick(kClipWidth), kClipY + pick(kClipHeight));
        for (int step = 0; step < 4; ++step) {
          app.MoveTo(kClipX + pick(kClipWidth + 80) - 40, kClipY + pick(kClipHeight + 60) - 30);
        }
        app.Release();
        break;
      case 4:
        app.MoveTo(pick(kWindowWidth), pick(kWindowHeight));
        break;
      case 5:
        app.Focus();
        app.Key(keys[pick(10)], pick(4) == 0);
        break;
      case 6:
        if (pick(20) == 0) {
          app.Unmap();
          ASSERT_TRUE(WaitUntil([&] { return !app.Viewable(); }));
          app.Map();
          ASSERT_TRUE(WaitUntil([&] { return app.Viewable(); }));
        }
        break;
      default:
        app.Click(pick(kWindowWidth), pick(kWindowHeight));  // anywhere, the background included
        break;
    }
    if (event % 100 == 99) {
      // Caught up once a fresh click's mark shows.
      const int swatch = pick(8);
      ASSERT_TRUE(ChooseSwatch(app, swatch)) << "no answer at event " << event;
      if (event == 299) {
        resident_before = app.ResidentKilobytes();
      }
    }
  }

  ASSERT_TRUE(app.Running());
  app.Click(kOptionX, kOptionY[0]);
  ClickSwatch(app, 3);
  ASSERT_TRUE(WaitUntil([&] {
    for (int i = 0; i < 8; ++i) {
      if (PlainPixel(app, i) != FromColorValue(kPalettes[0][static_cast<std::size_t>(i)]) ||
          Marked(app, i) != (i == 3)) {
        return false;
      }
    }
    return true;
  }));
  ClickClip(app);
  EXPECT_TRUE(WaitUntil([] { return ReadSelection("UTF8_STRING") == "\x04"; }));
  const long resident_after = app.ResidentKilobytes();
  RecordProperty("resident_growth_kb", std::to_string(resident_after - resident_before));
  EXPECT_LT(resident_after - resident_before, 1024)
      << "grew from " << resident_before << " kB to " << resident_after << " kB";
}

}  // namespace
}  // namespace e2e
