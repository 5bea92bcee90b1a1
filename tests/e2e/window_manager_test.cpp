// The window under a real window manager: placed and sized exactly, offered no maximise and no
// resize, the same after minimise and restore, focused when it appears, closed by the close
// button. These run only in the suites that start a window manager.
#include <gtest/gtest.h>

#include <string>

#include "tests/e2e/clipboard_tools.h"
#include "tests/e2e/harness.h"
#include "tests/e2e/layout.h"
#include "tests/e2e/x11_internal.h"

namespace e2e {
namespace {

constexpr long kNormalState = 1;

class WindowManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(Target().window_manager.empty()) << "run with --hueplate-window-manager";
    ASSERT_TRUE(ShowsFirstPicture(app_));
    // The Windows build under Wine may show its first picture before the window manager has
    // framed the window and put it in place: a case's first shot would be of a window about to
    // move. The cases start with the window managed.
    ASSERT_TRUE(WaitUntil([&] { return Managed(app_); }))
        << "the window manager does not manage the window";
  }
  static bool Managed(const App& app) {
    const std::vector<long> state = CardinalProperty(app.window(), "WM_STATE");
    return !state.empty() && state[0] == kNormalState &&
           CardinalProperty(app.window(), "_NET_FRAME_EXTENTS").size() == 4;
  }
  App app_;
};

TEST_F(WindowManagerTest, ManagesTheWindowWithItsClientAreaExactlyInPlace) {
  ASSERT_TRUE(WaitUntil([&] { return Managed(app_); }))
      << "the window manager does not manage the window";
  EXPECT_EQ(app_.left(), expected::kWindow.left);
  EXPECT_EQ(app_.top(), expected::kWindow.top);
  EXPECT_EQ(app_.Size(), kWindowSize);
}

TEST_F(WindowManagerTest, OffersNoMaximiseAndNoResize) {
  std::vector<long> actions;
  ASSERT_TRUE(WaitUntil([&] {
    actions = CardinalProperty(app_.window(), "_NET_WM_ALLOWED_ACTIONS");
    return HasAtom(actions, "_NET_WM_ACTION_CLOSE");
  })) << "no allowed actions";
  EXPECT_TRUE(HasAtom(actions, "_NET_WM_ACTION_MINIMIZE"));
  EXPECT_FALSE(HasAtom(actions, "_NET_WM_ACTION_RESIZE"));
  EXPECT_FALSE(HasAtom(actions, "_NET_WM_ACTION_MAXIMIZE_HORZ"));
  EXPECT_FALSE(HasAtom(actions, "_NET_WM_ACTION_MAXIMIZE_VERT"));
}

// Asks the window manager, as a pager does, to maximise the window and to make it this size.
void AskToMaximiseAndResize(const App& app, long width, long height) {
  AskWindowManager(app.window(), "_NET_WM_STATE",
                   {1, AtomNamed("_NET_WM_STATE_MAXIMIZED_VERT"),
                    AtomNamed("_NET_WM_STATE_MAXIMIZED_HORZ"), 2, 0});
  // _NET_MOVERESIZE_WINDOW from a pager (source 2): width and height given (bits 10 and 11).
  AskWindowManager(app.window(), "_NET_MOVERESIZE_WINDOW",
                   {(2L << 12) | (1L << 10) | (1L << 11), 0, 0, width, height});
}

TEST_F(WindowManagerTest, MaximiseAndResizeRequestsLeaveItsSize) {
  AskToMaximiseAndResize(app_, 500, 400);
  XServer::Get().WaitForWindowManager();  // it has answered, or turned down, both
  EXPECT_EQ(app_.Size(), kWindowSize);
  const std::vector<long> state = CardinalProperty(app_.window(), "_NET_WM_STATE");
  EXPECT_FALSE(HasAtom(state, "_NET_WM_STATE_MAXIMIZED_VERT"));
  EXPECT_FALSE(HasAtom(state, "_NET_WM_STATE_MAXIMIZED_HORZ"));
  EXPECT_TRUE(Marked(app_, 0));
}

// Requests the window manager turns down for a fixed window leave nothing behind that a
// minimise and restore would bring back: the window comes back at its own size.
TEST_F(WindowManagerTest, RefusedResizesDoNotComeBackWithARestore) {
  AskToMaximiseAndResize(app_, 400, 400);
  XResizeWindow(XServer::Get().display(), app_.window(), 400, 400);  // as another client may
  XSync(XServer::Get().display(), False);
  XServer::Get().WaitForWindowManager();
  app_.Ping();
  ASSERT_EQ(app_.Size(), kWindowSize);
  app_.Minimise();
  app_.Restore();
  EXPECT_EQ(app_.Size(), kWindowSize);
  EXPECT_TRUE(ShowsFirstPicture(app_));
}

// The radio buttons' round indicators (16 px at the left of their rectangles), which the
// platform draws and may still show lit for a pointer that has just left.
bool InIndicator(int x, int y) { return x >= 56 && x < 72 && y >= 16 && y < 65; }

// Every pixel of the client area is as before, but for the indicators.
bool SamePicture(const Shot& before, const App& app) {
  const Shot now = app.Grab();
  for (int y = 0; y < kWindowHeight; ++y) {
    for (int x = 0; x < kWindowWidth; ++x) {
      if (!InIndicator(x, y) && now.Inside(x, y) != before.Inside(x, y)) {
        return false;
      }
    }
  }
  return true;
}

// Whether both radio buttons' indicators look otherwise than in `start`: both have been drawn
// again since. The platform draws them when it gets round to it, which under Wine may be well
// after the program has drawn the new palette.
bool IndicatorsRedrawn(const Shot& start, const App& app) {
  const Shot now = app.Grab();
  bool changed[2] = {false, false};
  for (int y = 0; y < kWindowHeight; ++y) {
    for (int x = 0; x < kWindowWidth; ++x) {
      if (InIndicator(x, y) && now.Inside(x, y) != start.Inside(x, y)) {
        changed[y < kOptionY[1] - 12 ? 0 : 1] = true;
      }
    }
  }
  return changed[0] && changed[1];
}

TEST_F(WindowManagerTest, MinimiseAndRestoreGiveBackThePictureAndTheFocus) {
  const Shot start = app_.Grab();
  ClickSwatch(app_, 5);
  app_.Click(kOptionX, kOptionY[1]);  // the trigger palette; its radio button has the focus
  ASSERT_TRUE(WaitUntil([&] { return Marked(app_, 5) && ShowsPalette(app_, 1); }));
  ASSERT_TRUE(WaitUntil([&] { return IndicatorsRedrawn(start, app_); }))
      << "the radio buttons were not drawn again";
  const Shot before = app_.Grab();
  before.Save("wm-before-minimise");

  app_.Minimise();
  ASSERT_TRUE(app_.Minimised()) << "not minimised";
  app_.Restore();
  ASSERT_TRUE(WaitUntil([&] { return app_.Viewable() && HasInputFocus(app_.window()); }))
      << "not restored with the focus";
  EXPECT_TRUE(WaitUntil([&] { return SamePicture(before, app_); }));
  app_.Grab().Save("wm-after-restore");

  app_.Key("Up");  // the radio group still has the focus: back to the briefing palette
  EXPECT_TRUE(WaitUntil([&] { return ShowsPalette(app_, 0); })) << "the radio group lost the focus";
}

// A click on a swatch while another program's window is active activates the window and
// chooses the swatch, as the same click does on the active window. A window manager may drop a
// click that comes right after another window became active (KWin does, for any window): then
// the window is not activated either, and the user clicks again.
TEST_F(WindowManagerTest, AClickThatActivatesTheWindowAlsoChoosesTheSwatch) {
  const OtherWindow other("another program", 620, 60);
  for (const int swatch : {7, 0, 4, 7, 2, 6, 1, 5}) {
    ASSERT_TRUE(other.TakeFocus());
    ASSERT_TRUE(WaitUntil([&] {
      ClickSwatch(app_, swatch);
      return WaitUntil([&] { return HasInputFocus(app_.window()); }, 1000ms);
    })) << "no click on swatch "
        << swatch << " activated the window";
    EXPECT_TRUE(WaitUntil([&] { return Marked(app_, swatch); }))
        << "the click that activated the window did not choose swatch " << swatch << "\n"
        << DescribeSwatches(app_);
  }
}

TEST_F(WindowManagerTest, HasTheKeyboardFocusWhenItAppearsSoCCopiesAtOnce) {
  ASSERT_TRUE(WaitUntil([&] { return HasInputFocus(app_.window()); }))
      << "the window appeared without the focus";
  ASSERT_TRUE(PutOnSelection("before"));
  // No click and no activation from here on. Under Wine the first copies may come before its
  // clipboard bridge is up: c again until one arrives. Elsewhere the one c must copy.
  EXPECT_TRUE(FirstCopyLands(app_));
}

TEST_F(WindowManagerTest, TheCloseButtonEndsTheProgram) {
  // _NET_CLOSE_WINDOW is what a close button or a taskbar's close asks for; the window
  // manager passes it on as WM_DELETE_WINDOW.
  AskWindowManager(app_.window(), "_NET_CLOSE_WINDOW", {0, 2, 0, 0, 0});
  const std::optional<int> status = app_.WaitForExit(5000ms);
  ASSERT_TRUE(status.has_value());
  EXPECT_EQ(*status, 0);
}

}  // namespace
}  // namespace e2e
