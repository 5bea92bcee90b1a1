// The colour chart on surfaces that really draw (in-memory bitmaps): which palette the swatches
// show and which one carries the mark, after each event.
#include <gtest/gtest.h>

#include <vector>

#include "chart/color_table.h"
#include "program/form1.h"
#include "tests/expected_palettes.h"
#include "tests/unit/pixel_window.h"

namespace {

using testing_toolkit::PixelWindow;
using testing_toolkit::ShowsChart;

constexpr int kNoMark = -1;

class ChartTest : public ::testing::Test {
 protected:
  ChartTest() : form(window) {}
  PixelWindow window;
  Form1 form;
};

TEST(ColorTableTest, HoldsTheTwoPalettes) {
  InitColorTable();
  for (std::size_t i = 0; i < 8; ++i) {
    for (std::size_t palette = 0; palette < 2; ++palette) {
      EXPECT_EQ(ColorTable.at(i).at(palette), expected::kPalettes.at(palette).at(i))
          << "swatch " << i << ", palette " << palette;
    }
  }
  EXPECT_EQ(tk::Rgb(182, 195, 249), 0x00F9C3B6U);  // red in the low byte
}

TEST_F(ChartTest, LoadPutsThePaletteOfTheSelectedButtonOnTheSwatches) {
  struct Case {
    tk::Flag option0;
    int palette;
  };
  // Only an exact True (-1) picks palette 0; false and any other value pick palette 1.
  for (const Case c : {Case{tk::True, 0}, Case{tk::False, 1}, Case{1, 1}}) {
    SCOPED_TRACE(c.option0);
    window.radios[0].value = c.option0;
    form.Form_Load();
    EXPECT_TRUE(ShowsChart(window, c.palette, kNoMark));  // the mark waits for the first paint
    EXPECT_EQ(form.SelectedColor, 0);
  }
}

// What the user does, and what the chart shows after each step.
struct Step {
  enum Kind { ClickSwatch, ClickPalette, PaintWindow, RedrawWindow } kind;
  int which = 0;  // the swatch or the palette
  int palette = 0;
  int marked = 0;
};

TEST_F(ChartTest, EachEventLeavesThePaletteOfTheSelectedButtonAndOneMarkOnTheSelection) {
  const std::vector<Step> steps{
      {Step::PaintWindow, 0, 0, 0},   // before any click: the top swatch
      {Step::ClickSwatch, 3, 0, 3},   // the mark moves
      {Step::ClickSwatch, 7, 0, 7},   //
      {Step::ClickSwatch, 7, 0, 7},   // the selected swatch again
      {Step::PaintWindow, 0, 0, 7},   // a paint over the drawn mark leaves one mark
      {Step::PaintWindow, 0, 0, 7},   //
      {Step::ClickSwatch, 4, 0, 4},   //
      {Step::ClickPalette, 1, 1, 4},  // recoloured, and the same mark
      {Step::ClickPalette, 1, 1, 4},  // the selected button again
      {Step::RedrawWindow, 0, 1, 4},  // drawn anew as a backend does it
      {Step::ClickSwatch, 0, 1, 0},   //
      {Step::ClickPalette, 0, 0, 0},  //
  };
  form.Form_Load();
  for (std::size_t n = 0; n < steps.size(); ++n) {
    const Step& step = steps[n];
    switch (step.kind) {
      case Step::ClickSwatch:
        form.Colors_Click(static_cast<std::int16_t>(step.which));
        break;
      case Step::ClickPalette:
        window.radios[0].value = step.which == 0 ? tk::True : tk::False;
        window.radios[1].value = step.which == 1 ? tk::True : tk::False;
        form.Option1_Click(static_cast<std::int16_t>(step.which));
        break;
      case Step::PaintWindow:
        form.Form_Paint();
        break;
      case Step::RedrawWindow:
        window.Redraw(form);
        break;
    }
    EXPECT_TRUE(ShowsChart(window, step.palette, step.marked)) << "after step " << n;
    EXPECT_EQ(form.SelectedColor, step.marked) << "after step " << n;
  }
}

TEST_F(ChartTest, EventsAreRoutedToTheirHandlers) {
  form.Load();
  EXPECT_TRUE(ShowsChart(window, 0, kNoMark));
  form.Paint(tk::kWindowId);
  EXPECT_TRUE(ShowsChart(window, 0, 0));
  form.Click(kColors0 + 6);
  EXPECT_TRUE(ShowsChart(window, 0, 6));
  window.Select(1, form);
  EXPECT_TRUE(ShowsChart(window, 1, 6));
  EXPECT_EQ(form.SelectedColor, 6);
}

TEST_F(ChartTest, UnroutedEventsReachNoCode) {
  form.Load();
  form.Paint(tk::kWindowId);
  form.Click(kLabel1);
  form.Click(tk::kWindowId);
  for (int swatch = kColors0; swatch < kColors0 + 8; ++swatch) {
    form.Paint(swatch);  // the swatches have no paint handling of their own
  }
  form.MouseMove(kLabel1, 0, 0, 15.0F, 15.0F);
  EXPECT_TRUE(ShowsChart(window, 0, 0));
  EXPECT_EQ(form.SelectedColor, 0);
}

}  // namespace
