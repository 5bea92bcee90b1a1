// The focus cue's rule over the window's own design: it shows once a key moves the focus and
// hides at a mouse press; round a swatch it stays in the window's margin, clear of the next
// swatch, and inside the copy button it stays off the shaded face.
#include <gtest/gtest.h>

#include "program/form1.h"
#include "toolkit/focus_cue.h"

namespace {

using tk::Key;

TEST(FocusCueTest, KeysThatMoveTheFocusShowItAndAMousePressHidesIt) {
  struct Step {
    const char* what;
    bool key;  // else a mouse press
    Key pressed;
    bool shown;
    bool changed;
  };
  const Step steps[] = {
      {"a press at the start", false, Key::Other, false, false},
      {"Space", true, Key::Space, false, false},
      {"Enter", true, Key::Enter, false, false},
      {"a letter", true, Key::Other, false, false},
      {"Tab", true, Key::Tab, true, true},
      {"another Tab", true, Key::Tab, true, false},
      {"Space, shown", true, Key::Space, true, false},
      {"a press", false, Key::Other, false, true},
      {"an arrow", true, Key::NextArrow, true, true},
      {"a press again", false, Key::Other, false, true},
      {"a second press", false, Key::Other, false, false},
  };
  tk::FocusCues cues;
  EXPECT_FALSE(cues.Shown()) << "the window starts without the cue";
  for (const Step& step : steps) {
    const bool changed = step.key ? cues.KeyPressed(step.pressed) : cues.MousePressed();
    EXPECT_EQ(changed, step.changed) << step.what;
    EXPECT_EQ(cues.Shown(), step.shown) << step.what;
  }
}

TEST(FocusCueTest, RingsStayInTheMarginsAndOnlyFocusableSurfacesHaveOne) {
  const tk::WindowDesign& design = Form1Design();
  for (int i = 0; i < 8; ++i) {
    const auto ring = tk::FocusRingOf(design.controls[kColors0 + i]);
    ASSERT_TRUE(ring.has_value()) << "swatch " << i;
    EXPECT_TRUE(ring->on_window);
    EXPECT_EQ(ring->rect, (tk::PixelRect{-3, -3, 28, 28})) << "swatch " << i;
  }

  const auto clip = tk::FocusRingOf(design.controls[kClip]);
  ASSERT_TRUE(clip.has_value());
  EXPECT_FALSE(clip->on_window);
  EXPECT_EQ(clip->rect, (tk::PixelRect{3, 3, 134, 38}));
  // The shaded face starts a sixteenth of the width and an eighth of the height in.
  EXPECT_LT(clip->rect.left, 137 / 16);
  EXPECT_LT(clip->rect.top, 41 / 8);
  EXPECT_GT(clip->rect.right - 1, 137 - 137 / 16 - 1);
  EXPECT_GT(clip->rect.bottom - 1, 41 - 41 / 8 - 1);

  for (const int other : {kOption1_0, kOption1_1, kLabel1}) {
    EXPECT_FALSE(tk::FocusRingOf(design.controls[other]).has_value()) << other;
  }
}

}  // namespace
