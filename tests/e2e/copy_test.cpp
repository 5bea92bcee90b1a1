// Copying as a user does it, read back by another X client: every text format holds exactly
// the one code byte, whatever the clipboard held before, and the code outlives the program
// when a clipboard manager runs.
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <functional>
#include <string>

#include "tests/e2e/clipboard_tools.h"
#include "tests/e2e/layout.h"
#include "tests/e2e/x11_session.h"

namespace e2e {
namespace {

std::string Code(int swatch) { return {static_cast<char>(swatch + 1)}; }

bool IsProtocolTarget(const std::string& target) {
  return target == "TARGETS" || target == "MULTIPLE" || target == "TIMESTAMP" ||
         target == "SAVE_TARGETS" || target == "DELETE";
}

// Every text format on offer holds exactly `code`; the usual ones are all there.
void ExpectOnlyCodeOnClipboard(const std::string& code) {
  const std::vector<std::string> targets = ClipboardTargets();
  for (const char* needed : {"UTF8_STRING", "STRING", "TEXT", "text/plain"}) {
    EXPECT_NE(std::find(targets.begin(), targets.end(), needed), targets.end()) << needed;
  }
  for (const std::string& target : targets) {
    // Wine's X11 clipboard leaves COMPOUND_TEXT empty for control characters.
    if (Target().wine && target == "COMPOUND_TEXT") {
      continue;
    }
    if (!IsProtocolTarget(target)) {
      EXPECT_EQ(ReadSelectionSettled(target), code) << target;
    }
  }
}

class CopyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(WaitUntil([&] { return Marked(app_, 0); }));
    ASSERT_TRUE(WaitForClipboardBridge(app_));
    ASSERT_TRUE(PutOnSelection("before"));
  }
  void ClickSwatch(int index) {
    app_.Click(SwatchX(12), SwatchY(index, 12));
    ASSERT_TRUE(WaitUntil([&] { return Marked(app_, index); }));
  }
  void ClickClip(int x = kClipWidth / 2, int y = kClipHeight / 2) {
    app_.Click(kClipX + x, kClipY + y);
  }
  // Does `copy` and waits until the clipboard holds `code`. Under Wine the bridge between the
  // Windows and the X clipboards takes in what an X client put on the clipboard a moment
  // later, and may do so after the copy, bringing the old text back; there the copy is tried
  // again until it is the last word.
  bool Copies(const std::function<void()>& copy, const std::string& code) {
    if (!Target().wine) {
      copy();
      return ClipboardHolds(code);
    }
    return WaitUntil(
        [&] {
          copy();
          return WaitUntil([&] { return ReadSelection("UTF8_STRING") == code; }, 2000ms);
        },
        30000ms);
  }
  bool ClipboardHolds(const std::string& code) {
    return WaitUntil([&] { return ReadSelection("UTF8_STRING") == code; });
  }

  App app_;
};

TEST_F(CopyTest, ClickingClipCopiesTheSelectedSwatchsCode) {
  ASSERT_TRUE(Copies([&] { ClickClip(); }, Code(0)));  // nothing chosen yet: the first swatch
  ExpectOnlyCodeOnClipboard(Code(0));
  for (const int swatch : {7, 3, 5}) {
    ClickSwatch(swatch);
    ASSERT_TRUE(Copies([&] { ClickClip(); }, Code(swatch)));
    ExpectOnlyCodeOnClipboard(Code(swatch));
  }
}

TEST_F(CopyTest, TheWholeOfClipCopiesInEitherPalette) {
  ClickSwatch(2);
  app_.Click(kOptionX, kOptionY[1]);
  struct Spot {
    int x, y;
  };
  // The middle, the corners and the margin where the button never looks pressed.
  for (const Spot spot : {Spot{68, 20}, Spot{0, 0}, Spot{136, 40}, Spot{10, 20}, Spot{130, 3}}) {
    ASSERT_TRUE(PutOnSelection("before"));
    EXPECT_TRUE(Copies([&] { ClickClip(spot.x, spot.y); }, Code(2))) << spot.x << "," << spot.y;
  }
  ExpectOnlyCodeOnClipboard(Code(2));
}

TEST_F(CopyTest, TypingCOrCapitalCCopiesWhereverTheFocusIs) {
  ClickSwatch(5);  // the focus is on that swatch now
  app_.Focus();
  ASSERT_TRUE(PutOnSelection("before"));
  EXPECT_TRUE(Copies([&] { app_.Type("c"); }, Code(5)));

  app_.Key("Tab");
  app_.Key("Tab");
  app_.Key("Tab");  // past Colors(7), onto the radio group
  ASSERT_TRUE(PutOnSelection("before"));
  EXPECT_TRUE(Copies([&] { app_.Type("C"); }, Code(5)));

  app_.Key("Tab");  // onto Clip
  ASSERT_TRUE(PutOnSelection("before"));
  EXPECT_TRUE(Copies([&] { app_.Type("c"); }, Code(5)));
  ExpectOnlyCodeOnClipboard(Code(5));
}

// The keyboard alone copies too: Space or Enter on the focused copy button, and Alt+C (its
// access key, the underlined C) wherever the focus is. Ctrl+C gives code 3 and copies nothing.
TEST_F(CopyTest, SpaceEnterAndAltCCopyLikeAClick) {
  ClickSwatch(5);  // the focus is on that swatch now
  app_.Focus();
  for (int i = 0; i < 4; ++i) {
    app_.Key("Tab");  // Colors(6), Colors(7), the radio group, Clip
  }
  for (const char* key : {"space", "Return"}) {
    ASSERT_TRUE(PutOnSelection("before"));
    EXPECT_TRUE(Copies([&] { app_.Key(key); }, Code(5))) << key;
  }
  app_.Key("Tab");  // round to Colors(0)
  ASSERT_TRUE(PutOnSelection("before"));
  EXPECT_TRUE(Copies([&] { app_.KeyWith("Alt_L", "c"); }, Code(5))) << "Alt+C";
  ExpectOnlyCodeOnClipboard(Code(5));

  ASSERT_TRUE(PutOnSelection("before"));
  app_.KeyWith("Control_L", "c");
  ClickSwatch(3);  // handled after the key
  EXPECT_EQ(ReadSelection("UTF8_STRING"), "before") << "Ctrl+C copied";
}

TEST_F(CopyTest, OtherKeysCopyNothing) {
  app_.Focus();
  ASSERT_TRUE(PutOnSelection("before"));
  app_.Type("xd1X");
  app_.Key("Return");
  // The keys are handled in order: once the click after them has shown, they are done with.
  ClickSwatch(4);
  EXPECT_EQ(ReadSelection("UTF8_STRING"), "before");
}

TEST_F(CopyTest, WhateverWasThereBeforeIsGone) {
  ASSERT_TRUE(PutOnSelection(std::string(10000, 'a')));
  ASSERT_TRUE(Copies([&] { ClickClip(); }, Code(0)));
  ExpectOnlyCodeOnClipboard(Code(0));

  ASSERT_TRUE(PutOnSelection("\x89PNG\r\n\x1a\n-not-really-a-picture", "image/png"));
  ASSERT_TRUE(Copies([&] { ClickClip(); }, Code(0)));
  const std::vector<std::string> targets = ClipboardTargets();
  EXPECT_EQ(std::find(targets.begin(), targets.end(), "image/png"), targets.end());
  ExpectOnlyCodeOnClipboard(Code(0));
}

TEST_F(CopyTest, CopyingTwiceLeavesOneCharacter) {
  ClickSwatch(6);
  ASSERT_TRUE(Copies([&] { ClickClip(); }, Code(6)));
  ClickClip();
  app_.Focus();
  app_.Type("c");
  ClickSwatch(1);  // after the copies
  EXPECT_TRUE(ClipboardHolds(Code(6)));
  ExpectOnlyCodeOnClipboard(Code(6));
}

TEST_F(CopyTest, ThePrimarySelectionIsLeftAlone) {
  ASSERT_TRUE(PutOnSelection("selected text", "UTF8_STRING", "primary"));
  ASSERT_TRUE(Copies([&] { ClickClip(); }, Code(0)));
  EXPECT_EQ(ReadSelection("UTF8_STRING", "primary"), "selected text");
}

TEST_F(CopyTest, AnotherProgramMayTakeTheClipboardOver) {
  ASSERT_TRUE(Copies([&] { ClickClip(); }, Code(0)));
  ASSERT_TRUE(PutOnSelection("someone else's"));
  EXPECT_TRUE(app_.Running());
  ClickSwatch(3);
  EXPECT_TRUE(Copies([&] { ClickClip(); }, Code(3)));
  ExpectOnlyCodeOnClipboard(Code(3));
}

// With a clipboard manager, the code is still there after the program has gone, however it
// was asked to end.
struct EndCase {
  const char* name;
  int signal;  // 0: the window's close button
};
void PrintTo(const EndCase& c, std::ostream* out) { *out << c.name; }

class CopyOutlivesTheProgramTest : public ::testing::TestWithParam<EndCase> {};

TEST_P(CopyOutlivesTheProgramTest, AClipboardManagerKeepsTheCode) {
  if (Target().wine) {
    GTEST_SKIP() << "handing the clipboard to a clipboard manager is the Linux build's";
  }
  const ClipboardManager manager("save");
  App app;
  ASSERT_TRUE(WaitUntil([&] { return Marked(app, 0); }));
  app.Click(SwatchX(12), SwatchY(7, 12));
  ClickClip(app);
  ASSERT_TRUE(WaitUntil([] { return ReadSelection("UTF8_STRING") == Code(7); }));

  if (GetParam().signal == 0) {
    app.Close();
  } else {
    app.Signal(GetParam().signal);
  }
  const std::optional<int> status = app.WaitForExit(3000ms);
  ASSERT_TRUE(status.has_value());
  EXPECT_EQ(*status, 0);
  EXPECT_EQ(ReadSelection("UTF8_STRING"), Code(7));
  EXPECT_EQ(ReadSelection("STRING"), Code(7));
}

INSTANTIATE_TEST_SUITE_P(Ends, CopyOutlivesTheProgramTest,
                         ::testing::Values(EndCase{"Close", 0}, EndCase{"SIGTERM", SIGTERM},
                                           EndCase{"SIGINT", SIGINT}, EndCase{"SIGHUP", SIGHUP}),
                         [](const auto& info) { return std::string(info.param.name); });

// A manager that never answers must not keep a dead window on the screen: the window goes at
// once, and the program itself gives up waiting within a few seconds.
TEST(CopyManagerTest, AManagerThatNeverAnswersDelaysNothingSeen) {
  if (Target().wine) {
    GTEST_SKIP() << "handing the clipboard to a clipboard manager is the Linux build's";
  }
  const ClipboardManager manager("silent");
  App app;
  ASSERT_TRUE(WaitUntil([&] { return Marked(app, 0); }));
  ClickClip(app);
  ASSERT_TRUE(WaitUntil([] { return ReadSelection("UTF8_STRING") == Code(0); }));

  app.Close();
  EXPECT_TRUE(WaitUntil([&] { return !app.Viewable(); }, 500ms));
  const std::optional<int> status = app.WaitForExit(8000ms);
  ASSERT_TRUE(status.has_value());
  EXPECT_EQ(*status, 0);
}

}  // namespace
}  // namespace e2e
