// Colours in words: a named colour is called by its name, a colour near one by the nearest
// name, with the value as the web writes it; over the window's design, a swatch says what it
// shows, code 8 says it is invisible, and the other controls say nothing of colours.
#include "toolkit/colour_words.h"

#include <gtest/gtest.h>

#include "program/form1.h"

namespace {

TEST(ColourWordsTest, ANamedColourOrOneNearItIsCalledByThatName) {
  struct Case {
    tk::Color color;
    const char* words;
  };
  const Case cases[] = {
      {tk::Rgb(255, 0, 0), "red"},
      {tk::Rgb(250, 5, 5), "red"},
      {tk::Rgb(0, 0, 0), "black"},
      {tk::Rgb(3, 2, 4), "black"},
      {tk::Rgb(255, 255, 255), "white"},
      {tk::Rgb(128, 128, 128), "grey"},
      {tk::Rgb(0, 255, 255), "cyan"},
      {tk::Rgb(255, 0, 255), "magenta"},
      {tk::Rgb(176, 196, 222), "light steel blue"},
      {tk::Rgb(0, 0, 130), "navy"},
      {tk::Rgb(254, 166, 2), "orange"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(tk::NearestColourName(c.color), c.words) << tk::HexOf(c.color);
  }
}

TEST(ColourWordsTest, TheValueIsWrittenRedGreenBlueInCapitalHex) {
  EXPECT_EQ(tk::HexOf(tk::Rgb(0xB6, 0xC3, 0xF9)), "#B6C3F9");
  EXPECT_EQ(tk::HexOf(0), "#000000");
  EXPECT_EQ(tk::HexOf(tk::Rgb(255, 0, 1)), "#FF0001");
}

TEST(ColourWordsTest, SwatchesSayWhatTheyShowAndCodeEightThatItIsInvisible) {
  const tk::WindowDesign& design = Form1Design();
  const tk::Color blue = tk::Rgb(0xB6, 0xC3, 0xF9);
  EXPECT_EQ(tk::AccessibleDescription(design.controls[kColors0], blue),
            "light steel blue, #B6C3F9");
  EXPECT_EQ(tk::AccessibleDescription(design.controls[kColors0 + 6], tk::Rgb(0xF6, 0x0A, 0x0A)),
            "red, #F60A0A");
  EXPECT_EQ(tk::AccessibleDescription(design.controls[kColors0 + 7], blue), "Invisible");
  for (const int other : {kOption1_0, kOption1_1, kLabel1, kClip}) {
    EXPECT_EQ(tk::AccessibleDescription(design.controls[other], blue), "") << other;
  }
}

}  // namespace
