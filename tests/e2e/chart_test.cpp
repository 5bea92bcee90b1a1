// The colour chart as a user sees it: both palettes, the mark on the chosen swatch, and the
// mark surviving palette switches and re-exposure.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "tests/e2e/harness.h"
#include "tests/e2e/layout.h"

namespace e2e {
namespace {

Rgb Swatch(int palette, int index) {
  return FromColorValue(
      kPalettes[static_cast<std::size_t>(palette)][static_cast<std::size_t>(index)]);
}

// True when the screen shows `palette` with the mark on swatch `marked` and nowhere else.
bool ShowsChart(const App& app, int palette, int marked) {
  for (int i = 0; i < 8; ++i) {
    const Rgb colour = Swatch(palette, i);
    if (PlainPixel(app, i) != colour || InsideMarkPixel(app, i) != colour) {
      return false;
    }
    if (MarkPixel(app, i) != (i == marked ? Inverse(colour) : colour)) {
      return false;
    }
  }
  return true;
}

class ChartTest : public ::testing::Test {
 protected:
  void ExpectChart(int palette, int marked, const char* shot = nullptr) {
    EXPECT_TRUE(WaitUntil([&] { return ShowsChart(app_, palette, marked); }))
        << "palette " << palette << ", mark on " << marked << "\n"
        << DescribeSwatches(app_);
    if (shot != nullptr) {
      app_.Grab().Save(shot);
    }
  }
  void ClickPalette(int palette) {
    app_.Click(kOptionX, kOptionY[static_cast<std::size_t>(palette)]);
  }

  App app_;
};

TEST_F(ChartTest, StartsOnTheBriefingPaletteWithTheFirstSwatchMarked) {
  ExpectChart(0, 0, "chart-start");
}

// A radio button answers over the whole of its 145 x 25 rectangle, not only on its indicator
// and caption: its right end, its first and its last row. (Row 40, where the two buttons'
// rectangles overlap, and row 64, shared with Clip, belong to whichever control the platform
// stacks on top; they are left out.)
TEST_F(ChartTest, ARadioButtonAnswersOverItsWholeRectangle) {
  ExpectChart(0, 0);
  struct Spot {
    int x, y, palette;
  };
  for (const Spot spot : {Spot{56 + 144, 40 + 12, 1}, Spot{56 + 144, 16, 0}, Spot{56 + 120, 41, 1},
                          Spot{56 + 144, 39, 0}, Spot{56 + 120, 63, 1}}) {
    SCOPED_TRACE(testing::Message() << "(" << spot.x << ", " << spot.y << ")");
    app_.Click(spot.x, spot.y);
    ExpectChart(spot.palette, 0);
  }
}

// The keyboard alone chooses a colour: Tab walks the swatches and Space clicks the focused one.
// Enter does not.
TEST_F(ChartTest, SpaceChoosesTheFocusedSwatch) {
  ExpectChart(0, 0);
  app_.Focus();
  for (int swatch = 1; swatch < 8; ++swatch) {
    app_.Key("Tab");
    app_.Key("space");
    ExpectChart(0, swatch);
  }
  app_.Key("Tab", true);  // back to Colors(6)
  app_.Key("Return");
  app_.Key("Tab", true);  // Colors(5)
  app_.Key("space");
  ExpectChart(0, 5);
}

TEST_F(ChartTest, ClickingASwatchMovesTheMarkToIt) {
  ExpectChart(0, 0);
  for (const int index : {7, 3, 3, 0, 5}) {
    ClickSwatch(app_, index);
    ExpectChart(0, index);
  }
  // The bare edge of a swatch belongs to it too.
  app_.Click(SwatchX(0), SwatchY(6, 0));
  ExpectChart(0, 6);
}

TEST_F(ChartTest, ClicksBesideTheSwatchesChangeNothing) {
  ExpectChart(0, 0);
  ClickSwatch(app_, 4);
  ExpectChart(0, 4);
  app_.Click(SwatchX(12), SwatchY(4, 12) + 16);  // the gap below swatch 4
  ClickSwatch(app_, 2, 3);                       // only the left button clicks
  ExpectChart(0, 4);
}

TEST_F(ChartTest, SwitchingPalettesRecoloursAndKeepsTheMark) {
  ExpectChart(0, 0);
  ClickSwatch(app_, 5);
  ExpectChart(0, 5);
  ClickPalette(1);
  ExpectChart(1, 5, "chart-trigger-palette");
  ClickSwatch(app_, 2);
  ExpectChart(1, 2);
  ClickPalette(0);
  ExpectChart(0, 2);
  ClickPalette(0);  // already selected: nothing moves
  ExpectChart(0, 2);
}

TEST_F(ChartTest, TheMarkComesBackAfterTheWindowIsUnmappedAndMapped) {
  ExpectChart(0, 0);
  ClickPalette(1);
  ClickSwatch(app_, 6);
  ExpectChart(1, 6);
  app_.Unmap();
  ASSERT_TRUE(WaitUntil([&] { return !app_.Viewable(); }));
  app_.Map();
  ExpectChart(1, 6, "chart-remapped");
}

// Tab walks the eight swatches, then reaches the radio group; an arrow key there switches.
struct KeyboardCase {
  int tabs;
  const char* arrow;
  int palette_after;
};
void PrintTo(const KeyboardCase& c, std::ostream* out) { *out << c.tabs << " Tabs, " << c.arrow; }

class ChartKeyboardTest : public ChartTest, public ::testing::WithParamInterface<KeyboardCase> {};

TEST_P(ChartKeyboardTest, ArrowKeysSwitchPalettesOnlyInTheRadioGroup) {
  const KeyboardCase& c = GetParam();
  ExpectChart(0, 0);
  app_.Focus();
  for (int i = 0; i < c.tabs; ++i) {
    app_.Key("Tab");
  }
  app_.Key(c.arrow);
  ExpectChart(c.palette_after, 0);
  if (c.palette_after == 1) {
    app_.Key(c.arrow);  // and back again
    ExpectChart(0, 0);
  }
}

INSTANTIATE_TEST_SUITE_P(Tabs, ChartKeyboardTest,
                         ::testing::Values(KeyboardCase{8, "Down", 1}, KeyboardCase{8, "Up", 1},
                                           KeyboardCase{8, "Right", 1},
                                           KeyboardCase{7, "Down", 0},   // still on a swatch
                                           KeyboardCase{9, "Down", 0}),  // already past the group
                         [](const auto& info) {
                           return std::to_string(info.param.tabs) + "Tabs" + info.param.arrow;
                         });

// With the focus on a swatch, the arrows move it to the next or previous swatch, round the
// eight, and choose it, as in a group of radio buttons; Tab then goes on from there.
TEST_F(ChartTest, ArrowsMoveTheFocusRoundTheSwatchesAndChoose) {
  ExpectChart(0, 0);
  app_.Focus();
  struct Step {
    const char* arrow;
    int chosen;
  };
  for (const Step& step : {Step{"Down", 1}, Step{"Right", 2}, Step{"Up", 1}, Step{"Left", 0},
                           Step{"Up", 7}, Step{"Down", 0}, Step{"Left", 7}}) {
    app_.Key(step.arrow);
    ExpectChart(0, step.chosen);
  }
  app_.Key("Tab", true);  // from swatch 7 back to swatch 6, which Space chooses
  app_.Key("space");
  ExpectChart(0, 6);
}

TEST_F(ChartTest, ShiftTabFromTheFirstSwatchWrapsBackwardsPastTheGroup) {
  ExpectChart(0, 0);
  app_.Focus();
  // Backwards from Colors(0): Clip, then the radio group.
  app_.Key("Tab", true);
  app_.Key("Tab", true);
  app_.Key("Down");
  ExpectChart(1, 0);
}

}  // namespace
}  // namespace e2e
