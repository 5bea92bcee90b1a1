// Keys that click a control, over the window's own design: Space on a focused swatch or on
// Clip, Enter on Clip only, Alt+C for Clip from anywhere, the arrows among the swatches;
// nothing else.
#include <gtest/gtest.h>

#include <cstdint>

#include "program/form1.h"
#include "toolkit/keys.h"

namespace {

using tk::Key;

// The table pairs a focused control and a key with the control clicked, where -1 means none. Enter
// on a swatch clicks nothing, while Space on the same swatch would.
TEST(KeysTest, SpaceClicksAFocusedSurfaceAndEnterOnlyTheCopyButton) {
  const tk::WindowDesign& design = Form1Design();
  struct Case {
    int focused;
    Key key;
    int clicked;
  };
  // The last two rows put the focus outside the design's controls: -1 when no control has it, and
  // kControlCount, one past the last index. Both must give -1 and not be used to index the
  // controls.
  const Case cases[] = {
      {kColors0, Key::Space, kColors0}, {kColors0 + 7, Key::Space, kColors0 + 7},
      {kColors0 + 3, Key::Enter, -1},   {kClip, Key::Space, kClip},
      {kClip, Key::Enter, kClip},       {kOption1_0, Key::Space, -1},
      {kOption1_1, Key::Enter, -1},     {kLabel1, Key::Space, -1},
      {kClip, Key::Other, -1},          {-1, Key::Space, -1},
      {kControlCount, Key::Enter, -1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(tk::ControlClickedByKey(design, c.focused, c.key), c.clicked)
        << "focused " << c.focused << ", key " << static_cast<int>(c.key);
  }
}

TEST(KeysTest, AltCIsTheCopyButtonsAccessKeyInEitherCase) {
  const tk::WindowDesign& design = Form1Design();
  EXPECT_EQ(tk::ControlWithAccessKey(design, 'c'), kClip);
  EXPECT_EQ(tk::ControlWithAccessKey(design, 'C'), kClip);
  // Letters that belong to no control, a digit and the NUL character must all find nothing.
  for (const char other : {'x', 'M', 'T', '\0', '1'}) {
    EXPECT_EQ(tk::ControlWithAccessKey(design, other), -1) << other;
  }
}

// The swatches form a ring: Next from kColors0 + 7 goes to kColors0, and Previous from kColors0
// goes to kColors0 + 7. From any other focus in the table, out-of-range ones included, an arrow
// reaches nothing.
TEST(KeysTest, ArrowsGoRoundTheSwatchesOnly) {
  const tk::WindowDesign& design = Form1Design();
  using tk::Arrow;
  struct Case {
    int focused;
    Arrow arrow;
    int reached;
  };
  const Case cases[] = {
      {kColors0, Arrow::Next, kColors0 + 1},
      {kColors0 + 6, Arrow::Next, kColors0 + 7},
      {kColors0 + 7, Arrow::Next, kColors0},
      {kColors0, Arrow::Previous, kColors0 + 7},
      {kColors0 + 4, Arrow::Previous, kColors0 + 3},
      {kClip, Arrow::Next, -1},
      {kOption1_0, Arrow::Next, -1},
      {kLabel1, Arrow::Previous, -1},
      {-1, Arrow::Next, -1},
      {kControlCount, Arrow::Previous, -1},
  };
  for (const Case& c : cases) {
    // The enum is cast to int so that a failure message can print it; EXPECT lets the remaining
    // rows run after a mismatch.
    EXPECT_EQ(tk::ControlReachedByArrow(design, c.focused, c.arrow), c.reached)
        << "focused " << c.focused << ", arrow " << static_cast<int>(c.arrow);
  }
}

// A backend's one question: Space, Enter and the arrows click (and the arrows move the focus)
// only with no modifier held, whichever modifier it is.
TEST(KeysTest, KeysClickOnlyWithNoModifierHeld) {
  const tk::WindowDesign& design = Form1Design();
  struct Case {
    int focused;
    Key key;
    std::int16_t modifiers;
    tk::KeyClick click;
  };
  // The last field is the control to click and whether the focus moves there first. Next from
  // kColors0 + 2 gives {kColors0 + 3, true}, but the same key with kOtherModifier held gives {-1,
  // false}. Space and Enter click where the focus already is, so their flag is false.
  const Case cases[] = {
      {kClip, Key::Space, 0, {kClip, false}},
      {kClip, Key::Enter, 0, {kClip, false}},
      {kColors0 + 2, Key::NextArrow, 0, {kColors0 + 3, true}},
      {kColors0, Key::PreviousArrow, 0, {kColors0 + 7, true}},
      {kClip, Key::NextArrow, 0, {-1, false}},
      {kClip, Key::Space, tk::kShiftKey, {-1, false}},
      {kClip, Key::Enter, tk::kCtrlKey, {-1, false}},
      {kColors0, Key::Space, tk::kAltKey, {-1, false}},
      {kColors0 + 2, Key::NextArrow, tk::kOtherModifier, {-1, false}},
      {kColors0 + 2, Key::PreviousArrow, tk::kShiftKey | tk::kCtrlKey, {-1, false}},
  };
  for (const Case& c : cases) {
    const tk::KeyClick click = tk::ClickOfKey(design, c.focused, c.key, c.modifiers);
    EXPECT_EQ(click.control, c.click.control)
        << "focused " << c.focused << ", key " << static_cast<int>(c.key) << ", modifiers "
        << c.modifiers;
    // The flag is checked apart from the control, since a right control with a wrong flag would
    // click without moving the focus, or move it needlessly.
    EXPECT_EQ(click.moves_focus, c.click.moves_focus) << "focused " << c.focused;
  }
}

}  // namespace
