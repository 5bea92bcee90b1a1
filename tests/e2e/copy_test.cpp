// Copying as a user does it, read back by another X client: every text format holds exactly
// the one code byte, whatever the clipboard held before, and the code outlives the program
// when a clipboard manager runs.
#include <gtest/gtest.h>

// After GoogleTest: Xlib's macros (None, ...) would break its headers.
#include <X11/Xlib.h>
#include <X11/extensions/Xfixes.h>

#include <algorithm>
#include <csignal>
#include <functional>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>

#include "tests/e2e/clipboard_tools.h"
#include "tests/e2e/harness.h"
#include "tests/e2e/layout.h"

namespace e2e {
namespace {

std::string Code(int swatch) { return {static_cast<char>(swatch + 1)}; }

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
    ASSERT_TRUE(ShowsFirstPicture(app_));
    ASSERT_TRUE(WaitForClipboardBridge(app_));
    ASSERT_TRUE(PutOnSelection("before"));
  }
  bool ClipboardHolds(const std::string& code) {
    return WaitUntil([&] { return ReadSelection("UTF8_STRING") == code; });
  }

  App app_;
};

TEST_F(CopyTest, ClickingClipCopiesTheSelectedSwatchsCode) {
  ASSERT_TRUE(
      CopyLands(app_, Code(0), [&] { ClickClip(app_); }));  // nothing chosen yet: the first swatch
  ExpectOnlyCodeOnClipboard(Code(0));
  for (const int swatch : {7, 3, 5}) {
    ASSERT_TRUE(ChooseSwatch(app_, swatch));
    ASSERT_TRUE(CopyLands(app_, Code(swatch), [&] { ClickClip(app_); }));
    ExpectOnlyCodeOnClipboard(Code(swatch));
  }
}

TEST_F(CopyTest, TheWholeOfClipCopiesInEitherPalette) {
  ASSERT_TRUE(ChooseSwatch(app_, 2));
  app_.Click(kOptionX, kOptionY[1]);
  struct Spot {
    int x, y;
  };
  // The middle, the corners and the margin where the button never looks pressed.
  for (const Spot spot : {Spot{68, 20}, Spot{0, 0}, Spot{136, 40}, Spot{10, 20}, Spot{130, 3}}) {
    ASSERT_TRUE(PutOnSelection("before"));
    EXPECT_TRUE(CopyLands(app_, Code(2), [&] { ClickClip(app_, spot.x, spot.y); }))
        << spot.x << "," << spot.y;
  }
  ExpectOnlyCodeOnClipboard(Code(2));
}

// The keyboard alone copies: "c" or "C" wherever the focus is, Space or Enter on the focused
// copy button, and Alt+C (its access key, the underlined C) wherever the focus is. Ctrl+C
// gives code 3 and copies nothing.
struct CopyKey {
  const char* name;
  int tabs;  // from Colors(5): Colors(6), Colors(7), the radio group, Clip, round to Colors(0)
  std::function<void(App&)> press;
};

TEST_F(CopyTest, TheCopyKeysCopyWhereverTheFocusIs) {
  const CopyKey keys[] = {
      {"c on a swatch", 0, [](App& app) { app.Type("c"); }},
      {"C on the radio group", 3, [](App& app) { app.Type("C"); }},
      {"c on Clip", 4, [](App& app) { app.Type("c"); }},
      {"Space on Clip", 4, [](App& app) { app.Key("space"); }},
      {"Enter on Clip", 4, [](App& app) { app.Key("Return"); }},
      {"Alt+C on a swatch", 5, [](App& app) { app.KeyWith("Alt_L", "c"); }},
  };
  for (const CopyKey& key : keys) {
    ASSERT_TRUE(ChooseSwatch(app_, 5)) << key.name;  // the focus is on that swatch now
    app_.Focus();
    for (int i = 0; i < key.tabs; ++i) {
      app_.Key("Tab");
    }
    ASSERT_TRUE(PutOnSelection("before"));
    EXPECT_TRUE(CopyLands(app_, Code(5), [&] { key.press(app_); })) << key.name;
  }
  ExpectOnlyCodeOnClipboard(Code(5));

  ASSERT_TRUE(PutOnSelection("before"));
  app_.KeyWith("Control_L", "c");
  ASSERT_TRUE(ChooseSwatch(app_, 3));  // handled after the key
  EXPECT_EQ(ReadSelection("UTF8_STRING"), "before") << "Ctrl+C copied";
}

TEST_F(CopyTest, OtherKeysCopyNothing) {
  app_.Focus();
  ASSERT_TRUE(PutOnSelection("before"));
  app_.Type("xd1X");
  app_.Key("Return");
  // The keys are handled in order: once the click after them has shown, they are done with.
  ASSERT_TRUE(ChooseSwatch(app_, 4));
  EXPECT_EQ(ReadSelection("UTF8_STRING"), "before");
}

TEST_F(CopyTest, WhateverWasThereBeforeIsGone) {
  ASSERT_TRUE(PutOnSelection(std::string(10000, 'a')));
  ASSERT_TRUE(CopyLands(app_, Code(0), [&] { ClickClip(app_); }));
  ExpectOnlyCodeOnClipboard(Code(0));

  ASSERT_TRUE(PutOnSelection("\x89PNG\r\n\x1a\n-not-really-a-picture", "image/png"));
  ASSERT_TRUE(CopyLands(app_, Code(0), [&] { ClickClip(app_); }));
  const std::vector<std::string> targets = ClipboardTargets();
  EXPECT_EQ(std::find(targets.begin(), targets.end(), "image/png"), targets.end());
  ExpectOnlyCodeOnClipboard(Code(0));
}

TEST_F(CopyTest, CopyingTwiceLeavesOneCharacter) {
  ASSERT_TRUE(ChooseSwatch(app_, 6));
  ASSERT_TRUE(CopyLands(app_, Code(6), [&] { ClickClip(app_); }));
  ClickClip(app_);
  app_.Focus();
  app_.Type("c");
  ASSERT_TRUE(ChooseSwatch(app_, 1));  // after the copies
  EXPECT_TRUE(ClipboardHolds(Code(6)));
  ExpectOnlyCodeOnClipboard(Code(6));
}

TEST_F(CopyTest, ThePrimarySelectionIsLeftAlone) {
  ASSERT_TRUE(PutOnSelection("selected text", "UTF8_STRING", "primary"));
  ASSERT_TRUE(CopyLands(app_, Code(0), [&] { ClickClip(app_); }));
  EXPECT_EQ(ReadSelection("UTF8_STRING", "primary"), "selected text");
}

TEST_F(CopyTest, AnotherProgramMayTakeTheClipboardOver) {
  ASSERT_TRUE(CopyLands(app_, Code(0), [&] { ClickClip(app_); }));
  ASSERT_TRUE(PutOnSelection("someone else's"));
  EXPECT_TRUE(app_.Running());
  ASSERT_TRUE(ChooseSwatch(app_, 3));
  EXPECT_TRUE(CopyLands(app_, Code(3), [&] { ClickClip(app_); }));
  ExpectOnlyCodeOnClipboard(Code(3));
}

// The owners of the clipboard that an X client is told of, from its start on.
class OwnerWatch {
 public:
  OwnerWatch() : display_(XOpenDisplay(XServer::Get().name().c_str())) {
    if (display_ == nullptr) {
      throw std::runtime_error("cannot open the display");
    }
    int error_base = 0;
    if (XFixesQueryExtension(display_, &event_base_, &error_base) == 0) {
      throw std::runtime_error("no XFixes: changes of the clipboard's owner cannot be seen");
    }
    window_ = XCreateSimpleWindow(display_, DefaultRootWindow(display_), 0, 0, 1, 1, 0, 0, 0);
    XFixesSelectSelectionInput(display_, window_, XInternAtom(display_, "CLIPBOARD", False),
                               XFixesSetSelectionOwnerNotifyMask);
    XSync(display_, False);
  }
  ~OwnerWatch() { XCloseDisplay(display_); }
  OwnerWatch(const OwnerWatch&) = delete;
  OwnerWatch& operator=(const OwnerWatch&) = delete;

  // Each window that took the clipboard, however briefly, up to now.
  std::set<XWindow> Owners() {
    XSync(display_, False);
    while (XPending(display_) > 0) {
      XEvent event;
      XNextEvent(display_, &event);
      if (event.type == event_base_ + XFixesSelectionNotify) {
        owners_.insert(reinterpret_cast<XFixesSelectionNotifyEvent*>(&event)->owner);
      }
    }
    return owners_;
  }

 private:
  Display* display_;
  int event_base_ = 0;
  XWindow window_ = 0;
  std::set<XWindow> owners_;
};

// A copy hands the clipboard over once. A reader that goes to the owner it was told of must
// find the code there: an owner that held the clipboard empty for a moment (a clear, then the
// text) and then gave way to another has nothing for it, and a desktop's bridge from X that
// asked it passes nothing on.
TEST(OneCopyTest, EveryOwnerAListenerIsToldOfServesTheCode) {
  App app;
  ASSERT_TRUE(ShowsFirstPicture(app));
  ASSERT_TRUE(WaitForClipboardBridge(app));
  ASSERT_TRUE(ChooseSwatch(app, 4));
  OwnerWatch watch;
  app.Focus();
  app.Type("c");  // once: a copy done again would be a second hand-over
  ASSERT_TRUE(WaitUntil([] { return ReadSelection("UTF8_STRING") == Code(4); }));
  const std::set<XWindow> owners = watch.Owners();
  EXPECT_EQ(owners.size(), 1U) << "the clipboard went through " << owners.size() << " owners";
}

// With a clipboard manager, the code is still there after the program has gone, however it
// was asked to end.
struct EndCase {
  const char* name;
  int signal;  // 0: the window's close button
};
void PrintTo(const EndCase& c, std::ostream* out) { *out << c.name; }

// A clipboard manager, then the program, with a code copied while the manager watches.
class ClipboardManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (Target().wine) {
      GTEST_SKIP() << "handing the clipboard to a clipboard manager is the Linux build's";
    }
  }
  // `mode`: "save" takes the clipboard over as the program ends, "silent" never answers.
  void CopyWithManager(const char* mode, int swatch) {
    manager_.emplace(mode);
    app_.emplace();
    ASSERT_TRUE(ChooseSwatch(*app_, swatch));
    ClickClip(*app_);
    ASSERT_TRUE(WaitUntil([&] { return ReadSelection("UTF8_STRING") == Code(swatch); }));
  }

  std::optional<ClipboardManager> manager_;
  std::optional<App> app_;  // gone before the manager
};

class CopyOutlivesTheProgramTest : public ClipboardManagerTest,
                                   public ::testing::WithParamInterface<EndCase> {};

TEST_P(CopyOutlivesTheProgramTest, AClipboardManagerKeepsTheCode) {
  CopyWithManager("save", 7);
  if (GetParam().signal == 0) {
    app_->Close();
  } else {
    app_->Signal(GetParam().signal);
  }
  const std::optional<int> status = app_->WaitForExit(3000ms);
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
TEST_F(ClipboardManagerTest, AManagerThatNeverAnswersDelaysNothingSeen) {
  CopyWithManager("silent", 0);
  app_->Close();
  EXPECT_TRUE(WaitUntil([&] { return !app_->Viewable(); }, 500ms));
  const std::optional<int> status = app_->WaitForExit(8000ms);
  ASSERT_TRUE(status.has_value());
  EXPECT_EQ(*status, 0);
}

}  // namespace
}  // namespace e2e
