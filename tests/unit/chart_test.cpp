// The colour chart against the recording toolkit: which operations it makes, in which order.
#include <gtest/gtest.h>

#include "app/form1.h"
#include "chart/color_table.h"
#include "tests/expected_palettes.h"
#include "tests/unit/recording_toolkit.h"

namespace {

using testing_toolkit::Hex;
using testing_toolkit::Log;
using testing_toolkit::RecordingWindow;

// What one selection of swatch `index` issues: all eight cleared in order, the size of the
// first swatch read afresh for every coordinate, the mark on the chosen one.
Log SelectionOps(int index) {
  Log ops;
  for (int i = 0; i < 8; ++i) {
    ops.push_back("Colors" + std::to_string(i) + ".Cls");
  }
  ops.insert(ops.end(), {"Colors0.ScaleWidth", "Colors0.ScaleHeight", "Colors0.ScaleWidth",
                         "Colors0.ScaleHeight"});
  // 315 twips inside the border: 3/8 and 5/8 of it.
  ops.push_back("Colors" + std::to_string(index) + ".Line(118.125,118.125,196.875,196.875,0)");
  return ops;
}

Log PaletteOps(int palette) {
  Log ops;
  for (int i = 0; i < 8; ++i) {
    ops.push_back("Colors" + std::to_string(i) + ".BackColor=" +
                  Hex(expected::kPalettes.at(static_cast<std::size_t>(palette))
                          .at(static_cast<std::size_t>(i))));
  }
  return ops;
}

class ChartTest : public ::testing::Test {
 protected:
  ChartTest() : form(window) {}
  RecordingWindow window;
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
    window.options[0]->value = c.option0;
    form.Form_Load();
    Log expected;
    for (int i = 0; i < 8; ++i) {
      expected.push_back("Option10.Value");
      expected.push_back("Colors" + std::to_string(i) +
                         ".BackColor=" + Hex(ColorTable[i][c.palette]));
    }
    EXPECT_EQ(window.TakeLog(), expected);  // and no mark: that waits for the first paint
    EXPECT_EQ(form.SelectedColor, 0);
  }
}

TEST_F(ChartTest, ClickingASwatchMovesTheMarkAndTheSelection) {
  form.Form_Load();
  window.TakeLog();
  for (const std::int16_t index : {std::int16_t{3}, std::int16_t{7}, std::int16_t{7},
                                   std::int16_t{0}}) {  // also the selected swatch clicked again
    form.Colors_Click(index);
    EXPECT_EQ(window.TakeLog(), SelectionOps(index));
    EXPECT_EQ(form.SelectedColor, index);
  }
}

TEST_F(ChartTest, WindowPaintRedrawsTheMarkOnTheSelectedSwatch) {
  form.Form_Load();
  window.TakeLog();
  form.Form_Paint();
  EXPECT_EQ(window.TakeLog(), SelectionOps(0));  // before any click: the top swatch
  form.Colors_Click(5);
  window.TakeLog();
  form.Form_Paint();
  form.Form_Paint();
  Log twice = SelectionOps(5);
  const Log once = SelectionOps(5);
  twice.insert(twice.end(), once.begin(), once.end());
  EXPECT_EQ(window.TakeLog(), twice);
  EXPECT_EQ(form.SelectedColor, 5);
}

TEST_F(ChartTest, PaletteSwitchRecoloursThenRedrawsTheSameMark) {
  form.Form_Load();
  form.Colors_Click(4);
  window.TakeLog();
  for (const std::int16_t palette : {std::int16_t{1}, std::int16_t{1},
                                     std::int16_t{0}}) {  // also the selected button clicked again
    form.Option1_Click(palette);
    Log expected = PaletteOps(palette);
    const Log mark = SelectionOps(4);
    expected.insert(expected.end(), mark.begin(), mark.end());
    EXPECT_EQ(window.TakeLog(), expected);
    EXPECT_EQ(form.SelectedColor, 4);
  }
}

TEST_F(ChartTest, EventsAreRoutedToTheirHandlers) {
  form.Load();
  // Each swatch gets its colour from the palette of the selected button; the mark waits
  // for the first paint.
  Log loaded;
  for (std::size_t i = 0; i < 8; ++i) {
    loaded.emplace_back("Option10.Value");
    loaded.push_back(PaletteOps(0).at(i));
  }
  EXPECT_EQ(window.TakeLog(), loaded);
  form.Paint(tk::kWindowId);
  EXPECT_EQ(window.TakeLog(), SelectionOps(0));
  form.Click(kColors0 + 6);
  EXPECT_EQ(window.TakeLog(), SelectionOps(6));
  form.Click(kOption11);
  Log expected = PaletteOps(1);
  const Log mark = SelectionOps(6);
  expected.insert(expected.end(), mark.begin(), mark.end());
  EXPECT_EQ(window.TakeLog(), expected);
}

TEST_F(ChartTest, UnroutedEventsReachNoCode) {
  form.Load();
  window.TakeLog();
  form.Click(kLabel1);
  form.Click(tk::kWindowId);
  for (int swatch = kColors0; swatch < kColors0 + 8; ++swatch) {
    form.Paint(swatch);  // the swatches have no paint handling of their own
  }
  form.MouseMove(kLabel1, 0, 0, 15.0F, 15.0F);
  EXPECT_EQ(window.TakeLog(), Log{});
  EXPECT_EQ(form.SelectedColor, 0);
}

}  // namespace
