// The copy button against the recording toolkit: the boxes and texts of its two looks, its
// hit test, and which events press it, release it and repaint it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

#include "program/form1.h"
#include "tests/unit/recording_toolkit.h"

namespace {

using testing_toolkit::Log;
using testing_toolkit::RecordingWindow;

// Clip is 2055 x 615 twips; its middle, well inside the hit rectangle.
constexpr float kMidX = 1027.5F;
constexpr float kMidY = 307.5F;

struct Box {
  double x1, y1, x2, y2;
  unsigned color;
  bool operator==(const Box&) const = default;
};
void PrintTo(const Box& b, std::ostream* out) {
  *out << "(" << b.x1 << ", " << b.y1 << ")-(" << b.x2 << ", " << b.y2 << ") " << std::hex
       << b.color;
}

// The Line entries of a log, parsed.
std::vector<Box> BoxesIn(const Log& log) {
  std::vector<Box> boxes;
  for (const std::string& entry : log) {
    Box box{};
    if (std::sscanf(entry.c_str(), "Clip.Line(%lf,%lf,%lf,%lf,%x)", &box.x1, &box.y1, &box.x2,
                    &box.y2, &box.color) == 5) {
      boxes.push_back(box);
    }
  }
  return boxes;
}

int Repaints(const Log& log) {
  return static_cast<int>(std::count(log.begin(), log.end(), "Clip.Print(_)"));
}

unsigned Grey(int g) { return static_cast<unsigned>(g * 0x010101); }

class ButtonTest : public ::testing::Test {
 protected:
  ButtonTest() : form(window) {}
  void Press() {
    form.DoButton(tk::True, kMidX, kMidY);
    window.TakeLog();
  }
  RecordingWindow window;
  Form1 form;
};

TEST_F(ButtonTest, ReleasedLookShadesFromGrey64ToWhite) {
  form.DrawButton();
  const Log log = window.TakeLog();
  const std::vector<Box> boxes = BoxesIn(log);
  ASSERT_EQ(boxes.size(), 192U);
  EXPECT_EQ(boxes.front(), (Box{128.4375, 76.875, 1926.5625, 538.125, Grey(64)}));
  EXPECT_EQ(boxes.back(),
            (Box{511.7431640625, 306.298828125, 1543.2568359375, 308.701171875, Grey(255)}));
  // Nothing is cleared first: the boxes are the only drawing before the texts.
  EXPECT_EQ(
      std::count_if(log.begin(), log.end(), [](const std::string& e) { return e == "Clip.Cls"; }),
      0);
}

TEST_F(ButtonTest, PressedLookShadesFromGrey191ToBlack) {
  form.ButtonDown = tk::True;
  form.DrawButton();
  const std::vector<Box> boxes = BoxesIn(window.TakeLog());
  ASSERT_EQ(boxes.size(), 192U);
  EXPECT_EQ(boxes.front().color, Grey(191));
  EXPECT_EQ(boxes.back().color, Grey(0));
}

// Where each text of a log is printed: the current position when its Print comes.
struct Printed {
  std::string text;
  std::string x, y;
  bool operator==(const Printed&) const = default;
};
void PrintTo(const Printed& p, std::ostream* out) {
  *out << p.text << " at (" << p.x << ", " << p.y << ")";
}
std::vector<Printed> PrintsIn(const Log& log) {
  std::vector<Printed> prints;
  std::string x, y;
  for (const std::string& entry : log) {
    if (entry.starts_with("Clip.CurrentX=")) {
      x = entry.substr(14);
    } else if (entry.starts_with("Clip.CurrentY=")) {
      y = entry.substr(14);
    } else if (entry.starts_with("Clip.Print(")) {
      prints.push_back({entry.substr(11, entry.size() - 12), x, y});
    }
  }
  return prints;
}

// The caption is centred by its own measurements, after the boxes, and the underscore is put
// at the same place.
TEST_F(ButtonTest, CaptionAndUnderscoreStartAtTheSamePlace) {
  form.DrawButton();
  const Log log = window.TakeLog();
  // The recording font is 6 pixels a character and 13 pixels high: 1710 x 195 twips.
  EXPECT_EQ(PrintsIn(log),
            (std::vector<Printed>{{"Copy into Clipboard", "172.5", "210"}, {"_", "172.5", "210"}}));
  const auto first_print = std::find_if(log.begin(), log.end(), [](const std::string& entry) {
    return entry.starts_with("Clip.Print(");
  });
  const auto last_box = std::find_if(log.rbegin(), log.rend(), [](const std::string& entry) {
    return entry.starts_with("Clip.Line(");
  });
  EXPECT_LT(last_box.base() - log.begin(), first_print - log.begin());
}

struct HitCase {
  float x, y;
  bool inside;
};
void PrintTo(const HitCase& c, std::ostream* out) { *out << "(" << c.x << ", " << c.y << ")"; }

class ButtonHitTest : public ButtonTest, public ::testing::WithParamInterface<HitCase> {};

TEST_P(ButtonHitTest, PressesOnlyInsideTheMiddleBoundsIncluded) {
  form.DoButton(tk::True, GetParam().x, GetParam().y);
  EXPECT_EQ(form.ButtonDown, GetParam().inside ? tk::True : tk::False);
  EXPECT_EQ(Repaints(window.TakeLog()), GetParam().inside ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(
    Bounds, ButtonHitTest,
    ::testing::Values(
        // On each of the four bounds, and just off it.
        HitCase{256.875F, kMidY, true}, HitCase{256.87497F, kMidY, false},
        HitCase{1798.125F, kMidY, true}, HitCase{1798.1251F, kMidY, false},
        HitCase{kMidX, 76.875F, true}, HitCase{kMidX, 76.87499F, false},
        HitCase{kMidX, 538.125F, true}, HitCase{kMidX, 538.12506F, false},
        // Pixel columns 17 | 18 and 119 | 120, rows 5 | 6 and 35 | 36, at 15 twips a pixel.
        HitCase{255, kMidY, false}, HitCase{270, kMidY, true}, HitCase{1785, kMidY, true},
        HitCase{1800, kMidY, false}, HitCase{kMidX, 75, false}, HitCase{kMidX, 90, true},
        HitCase{kMidX, 525, true}, HitCase{kMidX, 540, false},
        // The corners of the hit rectangle, and the shaded margin left of it.
        HitCase{256.875F, 76.875F, true}, HitCase{1798.125F, 538.125F, true},
        HitCase{200, kMidY, false}, HitCase{-15, -15, false}));

// Each event from each state: the state it leaves and how often the button was painted.
enum class Event { kDown, kDownRight, kMoveLeft, kMoveRight, kMoveNone, kUp, kFormMove, kPaint };
struct StateCase {
  const char* name;
  bool pressed_before;
  Event event;
  bool at_middle;  // else in the margin, outside the hit rectangle
  bool pressed_after;
  int repaints;
};
void PrintTo(const StateCase& c, std::ostream* out) { *out << c.name; }

class ButtonStateTest : public ButtonTest, public ::testing::WithParamInterface<StateCase> {};

TEST_P(ButtonStateTest, FollowsTheStateTable) {
  const StateCase& c = GetParam();
  if (c.pressed_before) {
    Press();
  }
  const float x = c.at_middle ? kMidX : 100.0F;
  const float y = c.at_middle ? kMidY : 30.0F;
  switch (c.event) {
    case Event::kDown:
      form.MouseDown(kClip, tk::kLeftButton, 0, x, y);
      break;
    case Event::kDownRight:
      form.MouseDown(kClip, tk::kRightButton, 0, x, y);
      break;
    case Event::kMoveLeft:
      form.MouseMove(kClip, tk::kLeftButton, 0, x, y);
      break;
    case Event::kMoveRight:
      form.MouseMove(kClip, tk::kRightButton, 0, x, y);
      break;
    case Event::kMoveNone:
      form.MouseMove(kClip, 0, 0, x, y);
      break;
    case Event::kUp:
      form.MouseUp(kClip, tk::kLeftButton, 0, x, y);
      break;
    case Event::kFormMove:
      form.MouseMove(tk::kWindowId, tk::kLeftButton, 0, x, y);
      break;
    case Event::kPaint:
      form.Paint(kClip);
      break;
  }
  EXPECT_EQ(form.ButtonDown, c.pressed_after ? tk::True : tk::False);
  EXPECT_EQ(Repaints(window.TakeLog()), c.repaints);
}

INSTANTIATE_TEST_SUITE_P(
    Events, ButtonStateTest,
    ::testing::Values(StateCase{"ReleasedDownInside", false, Event::kDown, true, true, 1},
                      StateCase{"ReleasedRightDownInside", false, Event::kDownRight, true, true, 1},
                      StateCase{"ReleasedDownOutside", false, Event::kDown, false, false, 0},
                      StateCase{"ReleasedDragInside", false, Event::kMoveLeft, true, true, 1},
                      StateCase{"ReleasedRightDragInside", false, Event::kMoveRight, true, false,
                                0},
                      StateCase{"ReleasedMoveInside", false, Event::kMoveNone, true, false, 0},
                      StateCase{"ReleasedUp", false, Event::kUp, true, false, 0},
                      StateCase{"ReleasedFormMove", false, Event::kFormMove, true, false, 0},
                      StateCase{"ReleasedPaint", false, Event::kPaint, true, false, 1},
                      StateCase{"PressedDragInside", true, Event::kMoveLeft, true, true, 0},
                      StateCase{"PressedDragOutside", true, Event::kMoveLeft, false, false, 1},
                      StateCase{"PressedMoveWithoutLeft", true, Event::kMoveRight, true, false, 1},
                      StateCase{"PressedDownInside", true, Event::kDown, true, true, 0},
                      StateCase{"PressedDownOutside", true, Event::kDown, false, false, 1},
                      StateCase{"PressedUpInside", true, Event::kUp, true, false, 1},
                      StateCase{"PressedFormMove", true, Event::kFormMove, true, false, 1},
                      StateCase{"PressedPaint", true, Event::kPaint, true, false, 2}),
    [](const auto& info) { return std::string(info.param.name); });

// The caption colour a log sets last before its first drawing (a box or a text); empty for
// none.
std::string LastColourBeforeDrawing(const Log& log) {
  std::string colour;
  for (const std::string& entry : log) {
    if (entry.starts_with("Clip.Line(") || entry.starts_with("Clip.Print(")) {
      break;
    }
    if (entry.starts_with("Clip.ForeColor=")) {
      colour = entry;
    }
  }
  return colour;
}

// The flag and the caption colour are set before the painting that reads them.
TEST_F(ButtonTest, PressAndReleaseSetTheCaptionColourBeforePainting) {
  form.Clip_MouseDown(tk::kLeftButton, 0, kMidX, kMidY);
  Log log = window.TakeLog();
  EXPECT_EQ(LastColourBeforeDrawing(log), "Clip.ForeColor=FFFFFF");
  EXPECT_EQ(BoxesIn(log).front().color, Grey(191));
  EXPECT_EQ(window.clip->fore_color, 0x00FFFFFFU);

  form.Clip_MouseUp(tk::kLeftButton, 0, kMidX, kMidY);
  log = window.TakeLog();
  EXPECT_EQ(LastColourBeforeDrawing(log), "Clip.ForeColor=0");
  EXPECT_EQ(BoxesIn(log).front().color, Grey(64));
}

// A painting that fails in the requested redraw ends DoButton quietly and keeps the state.
TEST_F(ButtonTest, AFailedRedrawIsSwallowed) {
  window.clip->fail_drawing = true;
  EXPECT_NO_THROW(form.Clip_Paint());
  EXPECT_EQ(form.ButtonDown, tk::False);
  const Log log = window.TakeLog();
  EXPECT_EQ(std::count(log.begin(), log.end(), "Clip.Line failed"), 1);
  EXPECT_EQ(Repaints(log), 0);
  window.clip->fail_drawing = false;
  form.Clip_Paint();
  EXPECT_EQ(Repaints(window.TakeLog()), 1);
}

TEST_F(ButtonTest, RedrawOnlyMustBeTrueToRepaint) {
  form.DoButton(tk::False, 0, 0);
  form.DoButton(tk::False, 0, 0, tk::False);
  EXPECT_EQ(Repaints(window.TakeLog()), 0);
  form.DoButton(tk::False, 0, 0, tk::True);
  EXPECT_EQ(Repaints(window.TakeLog()), 1);
}

}  // namespace
