// The portable drawing state and operations, over an in-memory bitmap.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "tests/unit/memory_pixels.h"
#include "toolkit/canvas.h"

namespace {

using testing_toolkit::MemoryPixels;

// The top byte is zero in these colours, and pixels are compared as whole values, so an inversion
// has to flip just the low 24 bits: white must become 0, not 0xFF000000.
constexpr tk::Color kWhite = 0x00FFFFFF;
constexpr tk::Color kGrey64 = 0x00404040;

// A swatch: 25 x 25 pixels with a two-pixel border, 21 x 21 inside.
struct Swatch {
  // Declared ahead of the canvas because members are constructed in declaration order and the
  // canvas is built over this bitmap.
  MemoryPixels pixels{25, 25, 2};
  tk::Canvas canvas{pixels, tk::DrawMode::Invert, 0, 0};
};

// Scans the area inside the border only, so for a swatch the count can reach at most 21 * 21 = 441
// and border pixels never add to it.
int CountOf(const MemoryPixels& pixels, tk::Color color) {
  int count = 0;
  for (int y = 0; y < pixels.InnerSize().height; ++y) {
    for (int x = 0; x < pixels.InnerSize().width; ++x) {
      count += pixels.At(x, y) == color ? 1 : 0;
    }
  }
  return count;
}

// One pixel is 15 twips. The outer size includes the border, 25 * 15 = 375, while the scale size
// is the drawing area alone, 21 * 15 = 315.
TEST(CanvasTest, SizesAreTwipsOfLogicalPixels) {
  Swatch swatch;
  EXPECT_EQ(swatch.canvas.Width(), 375.0F);
  EXPECT_EQ(swatch.canvas.Height(), 375.0F);
  EXPECT_EQ(swatch.canvas.ScaleWidth(), 315.0F);
  EXPECT_EQ(swatch.canvas.ScaleHeight(), 315.0F);
}

TEST(CanvasTest, TwipsRoundToTheNearestPixel) {
  struct Case {
    float twips;
    int pixel;
  };
  // The halfway value goes up: 7.5 / 15 = 0.5 gives 1, while 7.4 stays at 0. The fractional inputs
  // fall on either side of a pixel, as 118.125 / 15 = 7.875 gives 8 and 196.875 / 15 = 13.125
  // gives 13.
  for (const Case c : {Case{0, 0}, Case{7.4F, 0}, Case{7.5F, 1}, Case{118.125F, 8},
                       Case{196.875F, 13}, Case{128.4375F, 9}, Case{1926.5625F, 128}}) {
    EXPECT_EQ(tk::PixelsOfTwipsNearest(c.twips), c.pixel) << c.twips;
  }
}

TEST(CanvasTest, InvertingBoxIsTheExactInverseOfEachPixelOnce) {
  struct Case {
    tk::Color background;
    tk::Color mark;
  };
  // Each mark is its background XOR 0x00FFFFFF, for example 0x00404040 gives 0x00BFBFBF. A pixel
  // inverted twice would show the background again, which is how a doubled corner would be
  // noticed.
  for (const Case c : {Case{kWhite, 0}, Case{kGrey64, 0x00BFBFBF}, Case{0x00F9C3B6, 0x00063C49}}) {
    Swatch swatch;
    // No Cls follows, yet untouched pixels are expected to hold this colour below, so setting the
    // background must itself fill the area.
    swatch.canvas.SetBackColor(c.background);
    swatch.canvas.Line(118.125F, 118.125F, 196.875F, 196.875F, kWhite);  // pen is ignored
    // The outline from pixel 8 to 13: 6 x 6 pixels, corners inverted once, not twice.
    for (const auto& [x, y] : {std::pair{8, 8}, {13, 8}, {8, 13}, {13, 13}, {10, 8}, {8, 11}}) {
      EXPECT_EQ(swatch.pixels.At(x, y), c.mark) << x << "," << y;
    }
    EXPECT_EQ(swatch.pixels.At(10, 10), c.background);  // inside the outline
    EXPECT_EQ(swatch.pixels.At(7, 8), c.background);
    EXPECT_EQ(swatch.pixels.At(14, 13), c.background);
    // Four sides of 6 pixels share 4 corners: 4 * 6 - 4 = 20. The total catches stray or missing
    // pixels that the sampled points would not.
    EXPECT_EQ(CountOf(swatch.pixels, c.mark), 20);
  }
}

TEST(CanvasTest, DegenerateBoxesInvertEveryPixelOnce) {
  Swatch swatch;
  swatch.canvas.SetBackColor(kWhite);
  swatch.canvas.Line(30, 30, 30, 30);  // one pixel
  EXPECT_EQ(swatch.pixels.At(2, 2), 0U);
  // Both ends are included: 60 to 150 twips is pixels 4 to 10, so 7 pixels in row 6. The column
  // below covers rows 8 to 12, so 5 pixels, and the three shapes share none.
  swatch.canvas.Line(60, 90, 150, 90);   // one row
  swatch.canvas.Line(60, 120, 60, 180);  // one column
  EXPECT_EQ(CountOf(swatch.pixels, 0), 1 + 7 + 5);
  // This is the same row with its ends swapped, so it inverts those 7 pixels back to white and
  // only the single pixel and the column remain black.
  swatch.canvas.Line(150, 90, 60, 90);  // corners given in any order
  EXPECT_EQ(CountOf(swatch.pixels, 0), 1 + 5);
}

TEST(CanvasTest, ClsFillsWithTheBackgroundAndRemovesTheMark) {
  Swatch swatch;
  swatch.canvas.SetBackColor(kGrey64);
  swatch.canvas.Line(118.125F, 118.125F, 196.875F, 196.875F, 0);
  swatch.canvas.Cls();
  // Counting all 441 pixels proves that the 20 inverted ones were overwritten too, not just the
  // ones around them.
  EXPECT_EQ(CountOf(swatch.pixels, kGrey64), 21 * 21);
}

TEST(CanvasTest, NormalModeDrawsInTheGivenColourOrElseTheForeColour) {
  MemoryPixels pixels(137, 41, 0);
  tk::Canvas canvas(pixels, tk::DrawMode::CopyPen, 0, 0);
  // The box runs from pixel 1 to 4. Its corner takes the colour passed here although the fore
  // colour is still 0, and (2, 2) stays 0 because a box is an outline and is not filled.
  canvas.Line(15, 15, 60, 60, 0x00808080);
  EXPECT_EQ(pixels.At(1, 1), 0x00808080U);
  EXPECT_EQ(pixels.At(2, 2), 0U);
  canvas.SetForeColor(kWhite);
  // Without a colour argument the fore colour set just above is used. 150 / 15 = 10 puts the
  // corner at pixel (10, 10).
  canvas.Line(150, 150, 300, 300);
  EXPECT_EQ(pixels.At(10, 10), kWhite);
}

TEST(CanvasTest, PrintDrawsAtTheCurrentPositionThenEndsTheLine) {
  MemoryPixels pixels(137, 41, 0);
  tk::Canvas canvas(pixels, tk::DrawMode::CopyPen, 0, kWhite);
  // The bitmap's text measures 6 x 13 pixels a character, reported in twips: "Copy" is 24 pixels
  // or 360 twips wide and 195 twips high.
  EXPECT_EQ(canvas.TextWidth("Copy"), 4 * 6 * 15.0F);
  EXPECT_EQ(canvas.TextHeight("Copy"), 13 * 15.0F);
  canvas.SetCurrentX(300);
  canvas.SetCurrentY(150);
  canvas.Print("Copy");
  // The text box starts at pixel (300 / 15, 150 / 15) = (20, 10) and spans 24 x 13 pixels, so its
  // last pixel is (43, 22). The checks at 19 and 44 pin down the left and right edges.
  EXPECT_EQ(pixels.At(20, 10), kWhite);
  EXPECT_EQ(pixels.At(19, 10), 0U);
  EXPECT_EQ(pixels.At(43, 22), kWhite);
  EXPECT_EQ(pixels.At(44, 22), 0U);
  // Printing ends the line: X returns to 0 rather than to the starting 300, and Y moves down by
  // one text height.
  EXPECT_EQ(canvas.CurrentX(), 0.0F);
  EXPECT_EQ(canvas.CurrentY(), 150 + 195.0F);
}

TEST(ToolkitTest, ChrGivesOneCharacter) {
  for (int code = 1; code <= 8; ++code) {
    const std::string text = tk::Chr(code);
    // A failed size check must stop the test here, since the next line reads the first character.
    ASSERT_EQ(text.size(), 1U);
    EXPECT_EQ(static_cast<unsigned char>(text[0]), code);
  }
  EXPECT_EQ(tk::Chr(99), "c");
}

}  // namespace

namespace {

// How often each device pixel of a 40 x 40 area is covered by the sides.
std::vector<int> Coverage(const std::vector<tk::PixelRect>& sides) {
  constexpr std::size_t kSize = 40;
  std::vector<int> covered(kSize * kSize, 0);
  for (const tk::PixelRect& side : sides) {
    for (int y = side.top; y < side.bottom; ++y) {
      for (int x = side.left; x < side.right; ++x) {
        // Right and bottom edges are exclusive. The index is row * 40 + column, so a side running
        // past column 39 would be counted in the next row; boxes must stay small enough to fit
        // once scaled.
        ++covered.at((static_cast<std::size_t>(y) * kSize) + static_cast<std::size_t>(x));
      }
    }
  }
  return covered;
}

// Laid out at a device scale, the outline's four sides are equally thick and never overlap, so
// an inverted outline inverts each device pixel once; at scale 1 they are the box's own pixels.
TEST(OutlineSidesTest, AreEquallyThickAndMeetWithoutOverlapAtEveryScale) {
  const tk::PixelRect mark{8, 8, 14, 14};  // the swatch's mark: pixels 8 to 13
  for (const double scale : {1.0, 1.25, 1.5, 1.75, 2.0}) {
    SCOPED_TRACE(scale);
    const std::vector<tk::PixelRect> sides = tk::OutlineSides(mark, scale);
    ASSERT_EQ(sides.size(), 4U);
    // Thickness is the scale rounded with halves away from zero: 1 pixel at 1.0 and 1.25, 2 pixels
    // at 1.5, 1.75 and 2.0.
    const int thick = static_cast<int>(std::lround(scale));
    EXPECT_EQ(sides[0].bottom - sides[0].top, thick) << "top";
    EXPECT_EQ(sides[1].bottom - sides[1].top, thick) << "bottom";
    EXPECT_EQ(sides[2].right - sides[2].left, thick) << "left";
    EXPECT_EQ(sides[3].right - sides[3].left, thick) << "right";
    const std::vector<int> covered = Coverage(sides);
    // A maximum of exactly 1 rules out both overlapping sides and an outline that covers nothing.
    EXPECT_EQ(*std::max_element(covered.begin(), covered.end()), 1);
  }
  // Top and bottom take the full width with the corners, and left and right fill the rows between:
  // 6 + 6 + 4 + 4 = 20 pixels. The order of the sides is part of the result.
  EXPECT_EQ(
      tk::OutlineSides(mark, 1.0),
      (std::vector<tk::PixelRect>{{8, 8, 14, 9}, {8, 13, 14, 14}, {8, 9, 9, 13}, {13, 9, 14, 13}}));
}

// Boxes too thin for four sides are lines, drawn once, at any scale.
TEST(OutlineSidesTest, ThinBoxesAreSingleLines) {
  for (const double scale : {1.0, 1.5, 2.0}) {
    SCOPED_TRACE(scale);
    // The boxes are a row, a column, one two pixels high and a single pixel, where opposite sides
    // would coincide or leave no room between them.
    for (const tk::PixelRect box : {tk::PixelRect{3, 3, 10, 4}, tk::PixelRect{3, 3, 4, 10},
                                    tk::PixelRect{3, 3, 10, 5}, tk::PixelRect{3, 3, 4, 4}}) {
      const std::vector<int> covered = Coverage(tk::OutlineSides(box, scale));
      EXPECT_EQ(*std::max_element(covered.begin(), covered.end()), 1);
    }
  }
  EXPECT_EQ(tk::OutlineSides({3, 3, 10, 4}, 1.0), (std::vector<tk::PixelRect>{{3, 3, 10, 4}}));
  // A column still comes back in pieces, its top pixel, its bottom pixel and the 5 between, but
  // with no right side, which would cover the left one again.
  EXPECT_EQ(tk::OutlineSides({3, 3, 4, 10}, 1.0),
            (std::vector<tk::PixelRect>{{3, 3, 4, 4}, {3, 9, 4, 10}, {3, 4, 4, 9}}));
}

}  // namespace

namespace {

// A surface's drawing area is inside its border, the same on every backend.
TEST(InsideBorderTest, AFixedSingleBorderTakesTwoPixelsOnEachSide) {
  struct Case {
    tk::PixelSize outer;
    tk::Border border;
    tk::PixelSize inner;
  };
  // The border takes 2 + 2 pixels from each dimension, so 137 x 41 leaves 133 x 37, and a 4 x 4
  // surface is left with an empty area.
  const Case cases[] = {
      {{137, 41}, tk::Border::FixedSingle, {133, 37}},
      {{137, 41}, tk::Border::None, {137, 41}},
      {{4, 4}, tk::Border::FixedSingle, {0, 0}},
  };
  for (const Case& c : cases) {
    const tk::PixelSize inner = tk::InsideBorder(c.outer, c.border);
    EXPECT_EQ(inner.width, c.inner.width) << c.outer.width;
    EXPECT_EQ(inner.height, c.inner.height) << c.outer.height;
  }
}

}  // namespace
