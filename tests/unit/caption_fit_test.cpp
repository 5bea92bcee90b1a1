// Fitting a caption in a wider face: the largest size that fits, never larger than designed,
// and the room a caption has by the kind of control it is on.
#include "toolkit/caption_fit.h"

#include <gtest/gtest.h>

#include "program/form1.h"

namespace {

TEST(CaptionFitTest, TakesTheLargestSizeThatFitsFromTheDesignedOneDown) {
  struct Case {
    int designed, room, expected;
  };
  const auto ten_a_pixel = [](int size) { return size * 10; };
  for (const Case& c :
       {Case{11, 200, 11},                                      // fits as designed: never larger
        Case{11, 110, 11},                                      // exactly
        Case{11, 109, 10}, Case{11, 55, 5}, Case{11, 5, 1}}) {  // nothing fits: the smallest
    EXPECT_EQ(tk::FittingSize(c.designed, c.room, ten_a_pixel), c.expected)
        << c.designed << " in " << c.room;
  }
}

TEST(CaptionFitTest, ACentredCaptionKeepsClearOfBothEndsALeftOneOfItsFarEnd) {
  tk::ControlDesign control;
  control.width = 1500;            // 100 pixels
  control.caption_clearance = 30;  // 2 pixels
  control.kind = tk::ControlKind::Surface;
  EXPECT_EQ(tk::CaptionRoom(control, 0), 96);
  control.kind = tk::ControlKind::RadioButton;
  EXPECT_EQ(tk::CaptionRoom(control, 19), 79);
  control.kind = tk::ControlKind::Label;
  EXPECT_EQ(tk::CaptionRoom(control, 0), 98);
}

// The program's window font, and the faces its design names as made to its widths.
TEST(CaptionFitTest, TheDesignedFaceAndThoseWithItsWidthsNeedNoFitting) {
  const tk::FontDesign design = Form1Design().font;
  for (const char* face :
       {"MS Sans Serif", "ms sans serif", "Microsoft Sans Serif", "Liberation Sans", "ARIAL"}) {
    EXPECT_TRUE(tk::HasDesignedWidths(face, design)) << face;
  }
  for (const char* face : {"DejaVu Sans", "Liberation Serif", "Arial Black", ""}) {
    EXPECT_FALSE(tk::HasDesignedWidths(face, design)) << face;
  }
}

}  // namespace
