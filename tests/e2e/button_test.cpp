// The copy button on the screen: both looks compared pixel by pixel with the shading they are
// drawn from, and the pressed look following real mouse input.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <string>

#include "tests/e2e/button_shading.h"
#include "tests/e2e/clipboard_tools.h"
#include "tests/e2e/harness.h"
#include "tests/e2e/layout.h"

namespace e2e {
namespace {

// Rounding may put a ring edge a pixel over; at 2 twips a step across and 1.2 down, that is a
// few steps of grey, far less than any mistake in the ramp.
constexpr int kRoundingTolerance = 12;

// Where the caption may be: centred, and inside the shading.
bool InCaptionArea(int x, int y) { return x >= 9 && x <= 127 && y >= 9 && y <= 31; }

// Compares Clip on the screen with the shading. Pixels off the shading must be the caption:
// inside its area and in its colour's direction (black text on the released look, white on
// the pressed one). Returns how many caption pixels it found.
int ExpectLooksLike(const Shot& shot, const App& app, bool pressed) {
  const Picture model = Shading(pressed);
  int caption = 0;
  int wrong = 0;
  for (int y = 0; y < kClipHeight; ++y) {
    for (int x = 0; x < kClipWidth; ++x) {
      const Rgb p = shot.At(app.left() + kClipX + x, app.top() + kClipY + y);
      const int want = model.at(static_cast<std::size_t>(y)).at(static_cast<std::size_t>(x));
      if (want < 0) {
        wrong += p == Rgb{0, 0, 0} ? 0 : 1;
        continue;
      }
      const bool grey = p.r == p.g && p.g == p.b;
      if (grey && std::abs(p.r - want) <= kRoundingTolerance) {
        continue;
      }
      const bool towards_caption = pressed ? p.r > want : p.r < want;
      if (InCaptionArea(x, y) && towards_caption) {
        ++caption;
      } else if (wrong++ < 10) {
        ADD_FAILURE() << "pixel (" << x << ", " << y << ") is " << ToString(p) << ", the "
                      << (pressed ? "pressed" : "released") << " shading has " << want;
      }
    }
  }
  EXPECT_EQ(wrong, 0);
  return caption;
}

// The look, read at a pixel in the left part of the shading: dark when released, light when
// pressed.
bool LooksPressed(const App& app) { return app.Pixel(kClipX + 12, kClipY + 20).r > 128; }
bool LooksReleased(const App& app) {
  const Rgb p = app.Pixel(kClipX + 12, kClipY + 20);
  return p.r > 0 && p.r < 128;
}

class ButtonTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(ShowsFirstPicture(app_));
    ASSERT_TRUE(WaitUntil([&] { return LooksReleased(app_); }));
  }
  void TearDown() override { app_.Release(); }
  void PressAt(int x, int y, int button = 1) { app_.Press(kClipX + x, kClipY + y, button); }
  void MoveTo(int x, int y) { app_.MoveTo(kClipX + x, kClipY + y); }
  // Waits until the program has handled every input so far: the c key it is sent copies.
  // Under Wine a copy reaches X only once Wine's clipboard bridge is up, which it shows in no
  // other way, and text put on the X clipboard now could come back over the copy when the
  // bridge takes it in late; so there c is typed until its code arrives on the clipboard of the
  // test's fresh session, which held nothing before.
  void Settle() {
    if (!Target().wine) {
      ASSERT_TRUE(PutOnSelection("before"));
    }
    app_.Focus();
    ASSERT_TRUE(FirstCopyLands(app_));
  }

  App app_;
};

TEST_F(ButtonTest, ReleasedLookIsTheShadingWithABlackCaption) {
  const Shot shot = app_.Grab();
  shot.Save("button-released");
  EXPECT_GT(ExpectLooksLike(shot, app_, false), 150) << "no caption";
}

TEST_F(ButtonTest, PressedLookIsTheInverseShadingWithAWhiteCaption) {
  PressAt(68, 20);
  ASSERT_TRUE(WaitUntil([&] { return LooksPressed(app_); }));
  const Shot shot = app_.Grab();
  shot.Save("button-pressed");
  EXPECT_GT(ExpectLooksLike(shot, app_, true), 150) << "no caption";
  app_.Release();
  ASSERT_TRUE(WaitUntil([&] { return LooksReleased(app_); }));
  ExpectLooksLike(app_.Grab(), app_, false);
}

// Pixel columns 18 to 119 and rows 6 to 35 press the button; the ones beside them do not.
struct SpotCase {
  int x, y;
  bool presses;
};
void PrintTo(const SpotCase& c, std::ostream* out) { *out << "(" << c.x << ", " << c.y << ")"; }

class ButtonSpotTest : public ButtonTest, public ::testing::WithParamInterface<SpotCase> {};

TEST_P(ButtonSpotTest, PressesOnlyInsideItsHitRectangle) {
  PressAt(GetParam().x, GetParam().y);
  if (GetParam().presses) {
    EXPECT_TRUE(WaitUntil([&] { return LooksPressed(app_); }));
  } else {
    Settle();
    EXPECT_TRUE(LooksReleased(app_));
  }
}

INSTANTIATE_TEST_SUITE_P(Bounds, ButtonSpotTest,
                         ::testing::Values(SpotCase{17, 20, false}, SpotCase{18, 20, true},
                                           SpotCase{119, 20, true}, SpotCase{120, 20, false},
                                           SpotCase{68, 5, false}, SpotCase{68, 6, true},
                                           SpotCase{68, 35, true}, SpotCase{68, 36, false}),
                         [](const auto& info) {
                           return "Column" + std::to_string(info.param.x) + "Row" +
                                  std::to_string(info.param.y);
                         });

TEST_F(ButtonTest, DraggingOutReleasesAndDraggingBackPresses) {
  PressAt(68, 20);
  ASSERT_TRUE(WaitUntil([&] { return LooksPressed(app_); }));
  MoveTo(5, 20);  // the margin of Clip
  EXPECT_TRUE(WaitUntil([&] { return LooksReleased(app_); }));
  MoveTo(68, 25);
  EXPECT_TRUE(WaitUntil([&] { return LooksPressed(app_); }));
  MoveTo(-40, 100);  // off Clip altogether, over the window's background
  EXPECT_TRUE(WaitUntil([&] { return LooksReleased(app_); }));
  MoveTo(100, 15);
  EXPECT_TRUE(WaitUntil([&] { return LooksPressed(app_); }));
  app_.Release();
  EXPECT_TRUE(WaitUntil([&] { return LooksReleased(app_); }));
}

TEST_F(ButtonTest, RightButtonPressesUntilReleasedOrMoved) {
  PressAt(68, 20, 3);
  ASSERT_TRUE(WaitUntil([&] { return LooksPressed(app_); }));
  app_.Release(3);
  EXPECT_TRUE(WaitUntil([&] { return LooksReleased(app_); }));

  PressAt(68, 20, 3);
  ASSERT_TRUE(WaitUntil([&] { return LooksPressed(app_); }));
  MoveTo(70, 20);  // a move without the left button lets go
  EXPECT_TRUE(WaitUntil([&] { return LooksReleased(app_); }));
  app_.Release(3);
}

// The window hidden and shown again while the button is held down: by another client, and by
// a minimise and a restore.
struct HideCase {
  const char* name;
  void (App::*hide)() const;
  void (App::*show)() const;
  const char* why_not_under_wine_alone;  // under Wine without a window manager
};
void PrintTo(const HideCase& c, std::ostream* out) { *out << c.name; }

class ButtonHiddenTest : public ButtonTest, public ::testing::WithParamInterface<HideCase> {};

TEST_P(ButtonHiddenTest, ShownAgainWhileHeldItFollowsThePointer) {
  const HideCase& c = GetParam();
  if (Target().wine && !HasWindowManager()) {
    GTEST_SKIP() << c.why_not_under_wine_alone;
  }
  PressAt(68, 20);
  ASSERT_TRUE(WaitUntil([&] { return LooksPressed(app_); }));
  (app_.*c.hide)();
  ASSERT_TRUE(!app_.Viewable() || app_.Minimised());
  (app_.*c.show)();
  ASSERT_TRUE(ShowsFirstPicture(app_));  // a compositor may still be showing the window in
  // Wine may report the pointer's entry into the window shown again as a move with the left
  // button held, as Windows does when a window appears under the pointer, and that move presses;
  // whether it does depends on when the entry comes, so only the Linux build's look is certain.
  if (!Target().wine) {
    ASSERT_TRUE(WaitUntil([&] { return LooksReleased(app_); }));
    ExpectLooksLike(app_.Grab(), app_, false);
  }
  // The left button is still held inside: the next move presses; letting go releases, and no
  // later move or repaint brings the pressed look back.
  MoveTo(70, 20);
  EXPECT_TRUE(WaitUntil([&] { return LooksPressed(app_); }));
  app_.Release();
  EXPECT_TRUE(WaitUntil([&] { return LooksReleased(app_); }));
  MoveTo(72, 20);
  EXPECT_TRUE(WaitUntil([&] { return LooksReleased(app_); }));
  Settle();
  EXPECT_TRUE(LooksReleased(app_));
}

INSTANTIATE_TEST_SUITE_P(
    Ways, ButtonHiddenTest,
    ::testing::Values(
        HideCase{"UnmappedAndMapped", &App::Unmap, &App::Map,
                 "Wine does not tell a Windows program that another client unmapped its window"},
        // Without a window manager Wine is told nothing; with one it learns of the minimise a
        // moment later, and a restore at once may overtake it.
        HideCase{"MinimisedAndRestored", &App::Minimise, &App::Restore,
                 "Wine does not report a minimise and restore in quick succession"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace e2e
