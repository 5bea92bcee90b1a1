// The captions on the fonts a Linux system may have: with the design's metric-compatible face
// (Liberation Sans) and with DejaVu alone, which is wider. Each caption's ink stays inside its
// control with the design's margins: the copy button's 2 px or more off both ends of the
// shaded face, the palette buttons' 2 px or more before their right edge.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "tests/e2e/harness.h"
#include "tests/e2e/layout.h"

namespace e2e {
namespace {

struct FontSet {
  const char* name;
  const char* folders;  // fontconfig <dir> lines
};
void PrintTo(const FontSet& c, std::ostream* out) { *out << c.name; }

constexpr FontSet kFontSets[] = {
    {"DejaVuOnly", "<dir>/usr/share/fonts/truetype/dejavu</dir>"},
    {"WithLiberation",
     "<dir>/usr/share/fonts/truetype/liberation</dir><dir>/usr/share/fonts/truetype/dejavu</dir>"},
};

// The first and last column in [left, right) of the rows [top, bottom) where `ink` holds.
std::pair<int, int> InkColumns(const Shot& shot, int left, int top, int right, int bottom,
                               bool (*ink)(const Rgb&)) {
  int first = right;
  int last = left - 1;
  for (int y = top; y < bottom; ++y) {
    for (int x = left; x < right; ++x) {
      if (ink(shot.At(x, y))) {
        first = std::min(first, x);
        last = std::max(last, x);
      }
    }
  }
  return {first, last};
}

bool Dark(const Rgb& c) { return c.r < 48 && c.g < 48 && c.b < 48; }
bool Light(const Rgb& c) { return c.r > 64 || c.g > 64 || c.b > 64; }

class CaptionFitTest : public ::testing::TestWithParam<FontSet> {
 protected:
  void SetUp() override {
    if (Target().wine) {
      GTEST_SKIP() << "the Linux build's fonts";
    }
    std::ofstream(config_) << "<?xml version=\"1.0\"?><fontconfig>" << GetParam().folders
                           << "<cachedir>" HUEPLATE_FONTS_CACHE
                              "</cachedir>"
                              "<include ignore_missing=\"yes\">/etc/fonts/conf.d</include>"
                              "</fontconfig>\n";
  }
  void TearDown() override { std::remove(config_.c_str()); }

  std::string config_ = "/tmp/hueplate-fonts-" + std::to_string(getpid()) + ".conf";
};

TEST_P(CaptionFitTest, EveryCaptionStaysInsideItsControl) {
  App app("env FONTCONFIG_FILE=" + config_ + " " + Target().command);
  ASSERT_TRUE(ShowsFirstPicture(app));
  const Shot shot = app.Grab();
  shot.Save(std::string("caption-fit-") + GetParam().name);
  const int x = app.left();
  const int y = app.top();
  // The shaded face starts a sixteenth of the button's width in from each end.
  const int face_left = x + kClipX + (kClipWidth + 15) / 16;
  const int face_right = x + kClipX + kClipWidth - (kClipWidth + 15) / 16;  // past its end
  // Outside the face the surface is black; inside it the caption is the only black.
  const auto [first, last] =
      InkColumns(shot, face_left, y + kClipY + 8, face_right, y + kClipY + 33, Dark);
  EXPECT_GE(first, face_left + 2) << "the copy button's caption starts too far left";
  EXPECT_LE(last, face_right - 1 - 2) << "the copy button's caption ends too far right";
  constexpr int kOptionLeft = 56;
  constexpr int kOptionRight = 56 + 145;  // past its end
  for (const int top : {16, 40}) {
    const auto [start, end] =
        InkColumns(shot, x + kOptionLeft, y + top, x + kOptionRight, y + top + 25, Light);
    EXPECT_LE(end, x + kOptionRight - 1 - 2) << "the palette button at " << top << " runs out";
    EXPECT_LT(start, end) << "no caption at " << top;
  }
}

INSTANTIATE_TEST_SUITE_P(FontSets, CaptionFitTest, ::testing::ValuesIn(kFontSets),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace e2e
