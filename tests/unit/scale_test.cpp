// The scaled positions every backend uses: a pointer's device position over the scale reaches
// the program in whole twips, rounded down; a design's twips and logical pixels land on the
// nearest device pixel.
#include <gtest/gtest.h>

#include "toolkit/toolkit.h"

namespace {

TEST(ScaleTest, APointerPositionIsItsExactLogicalPlaceInWholeTwipsRoundedDown) {
  struct Case {
    int device;
    double scale;
    float twips;
  };
  const Case cases[] = {
      {0, 1.0, 0},    {1, 1.0, 15},     {35, 2.0, 262},  // half a logical pixel: 7.5 twips down
      {34, 2.0, 255}, {7, 1.25, 84},    {7, 1.5, 70},
      {-1, 2.0, -8},  {137, 1.0, 2055}, {274, 2.0, 2055},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(tk::TwipsOfDeviceDown(c.device, c.scale), c.twips) << c.device << " at " << c.scale;
    EXPECT_EQ(tk::TwipsOfLogicalDown(c.device / c.scale), c.twips) << "as a logical position";
  }
}

TEST(ScaleTest, TwipsAndLogicalPixelsLandOnTheNearestDevicePixel) {
  EXPECT_EQ(tk::DeviceOfTwipsNearest(120, 1.0), 8);
  EXPECT_EQ(tk::DeviceOfTwipsNearest(120, 1.5), 12);
  EXPECT_EQ(tk::DeviceOfTwipsNearest(2055, 1.25), 171);  // 171.25
  EXPECT_EQ(tk::DeviceOfTwipsNearest(2625, 1.5), 263);   // 262.5, away from zero
  EXPECT_EQ(tk::DeviceOfLogicalNearest(13, 1.5), 20);    // 19.5
  EXPECT_EQ(tk::DeviceOfLogicalNearest(-3, 1.5), -5);    // -4.5
  EXPECT_EQ(tk::LogicalOfDeviceNearest(27, 1.5), 18);
  EXPECT_EQ(tk::LogicalOfDeviceNearest(29, 2.0), 15);  // 14.5
}

TEST(ScaleTest, ScreensAndFontsAreScaledByTheirDotsPerInch) {
  EXPECT_EQ(tk::ScaleOfDotsPerInch(96), 1.0);
  EXPECT_EQ(tk::ScaleOfDotsPerInch(120), 1.25);
  EXPECT_EQ(tk::ScaleOfDotsPerInch(192), 2.0);
  EXPECT_EQ(tk::FontPixelHeight(8.25F, 96), 11);
  EXPECT_EQ(tk::FontPixelHeight(8.25F, 120), 14);  // 13.75
  EXPECT_EQ(tk::FontPixelHeight(8.25F, 144), 17);  // 16.5, away from zero
  EXPECT_EQ(tk::FontPixelHeight(8.25F, 192), 22);
}

}  // namespace
