// The Windows build at 150 % (144 dots per inch, Wine's screen setting): everything is laid out
// and drawn at one and a half times the size, sharp, not stretched from a smaller picture.
#include <gtest/gtest.h>

#include <cstdlib>

#include "tests/e2e/harness.h"
#include "tests/e2e/layout.h"

namespace e2e {
namespace {

TEST(ScaledTest, At150PercentTheWindowIsDrawnAtItsScale) {
  if (!Target().wine) {
    GTEST_SKIP() << "the Windows build's scale, from Wine's dots per inch (HighDpiTest scales "
                    "the Linux build)";
  }
  setenv("HUEPLATE_WINE_DPI", "144", 1);
  App app;
  unsetenv("HUEPLATE_WINE_DPI");
  EXPECT_EQ(app.left(), 263);  // 175 x 1.5, rounded
  EXPECT_EQ(app.top(), 170);
  EXPECT_EQ(app.Size(), (std::pair{330, 396}));

  // Swatch 0: 38 pixels at (12, 12), a border of 3, so its drawing area starts at (15, 15).
  // The mark's outline (logical pixels 8 to 13) runs from pixel 12 to 21 of it, each side two
  // wide.
  const Rgb colour = FromColorValue(kPalettes[0][0]);
  ASSERT_TRUE(WaitUntil([&] { return app.Pixel(15 + 12, 15 + 12) == Inverse(colour); }));
  EXPECT_EQ(app.Pixel(15 + 13, 15 + 16), Inverse(colour));
  EXPECT_EQ(app.Pixel(15 + 14, 15 + 16), colour);  // inside the outline
  EXPECT_EQ(app.Pixel(15 + 11, 15 + 12), colour);  // outside it
  EXPECT_EQ(app.Pixel(15 + 21, 15 + 21), Inverse(colour));
  EXPECT_EQ(app.Pixel(15 + 20, 15 + 20), Inverse(colour));
  EXPECT_EQ(app.Pixel(15 + 19, 15 + 19), colour);  // inside the outline
  EXPECT_EQ(app.Pixel(15 + 22, 15 + 20), colour);
  EXPECT_EQ(app.Pixel(15 + 3, 15 + 3), colour);

  // Clip at (72, 96), 206 x 62: black margin, then grey 64 where the shading starts.
  Rgb edge;
  EXPECT_TRUE(WaitUntil([&] { return (edge = app.Pixel(72 + 14, 96 + 31)).r > 0; }));
  app.Grab().Save("scaled-150");
  EXPECT_EQ(app.Pixel(72 + 5, 96 + 31), (Rgb{0, 0, 0}));
  EXPECT_EQ(edge.r, edge.g);
  EXPECT_GE(edge.r, 60);
  EXPECT_LE(edge.r, 80);
}

}  // namespace
}  // namespace e2e
