// The two builds side by side: the program under test and a reference build (the Linux build,
// when the Windows build is under test) show the same swatches, the same marks and the same
// button shading. Only the captions may differ, by font.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <optional>
#include <string>

#include "tests/e2e/button_shading.h"
#include "tests/e2e/harness.h"
#include "tests/e2e/layout.h"

namespace e2e {
namespace {

// Whether a shot of the window shows all that is compared in the state compared: every swatch
// in the trigger text palette, the mark on swatch 5 alone, and the button drawn (a dark grey of
// its face on either side of the caption, where the window's background is black). Each control
// paints on its own, and the Windows build paints only once it has handled the input it has:
// swatch 5 can show its mark while the swatches after it are still to be painted again, and,
// on a busy machine, the button still to be painted for the first time.
bool ShowsAllCompared(const App& app, const Shot& shot) {
  const auto at = [&](int x, int y) { return shot.At(app.left() + x, app.top() + y); };
  for (int i = 0; i < 8; ++i) {
    const Rgb plain = FromColorValue(kPalettes[1][i]);
    if (at(SwatchX(3), SwatchY(i, 3)) != plain ||
        at(SwatchX(8), SwatchY(i, 8)) != (i == 5 ? Inverse(plain) : plain)) {
      return false;
    }
  }
  for (const int x : {12, kClipWidth - 13}) {
    const Rgb face = at(kClipX + x, kClipY + 20);
    if (face.r != face.g || face.g != face.b || face.r == 0 || face.r >= 128) {
      return false;
    }
  }
  return true;
}

// Drives a build to the state compared: the trigger text palette, swatch 5 marked. Returns
// its screenshot once everything compared is drawn (the last one taken, if that never came).
Shot ChartShot(App& app, const char* name) {
  EXPECT_TRUE(ShowsFirstPicture(app));
  app.Click(kOptionX, kOptionY[1]);
  ClickSwatch(app, 5);
  std::optional<Shot> shot;
  const bool shown = WaitUntil([&] {
    shot = app.Grab();
    return ShowsAllCompared(app, *shot);
  });
  EXPECT_TRUE(shown) << name << " never showed all that is compared";
  shot->Save(name);
  app.Close();
  EXPECT_TRUE(app.WaitForExit(8000ms).has_value());
  return *shot;
}

TEST(CrossBuildTest, SwatchesMarksAndShadingMatchTheReferenceBuild) {
  if (Target().reference.empty()) {
    GTEST_SKIP() << "needs another build to compare with (--hueplate-reference)";
  }
  std::optional<Shot> reference;
  {
    App app(Target().reference);
    reference = ChartShot(app, "cross-reference");
  }
  App app;
  const Shot shot = ChartShot(app, "cross-under-test");
  auto at = [](const Shot& s, int x, int y) { return s.Inside(x, y); };

  // Every pixel of the eight drawing areas.
  int swatch_differences = 0;
  for (int i = 0; i < 8; ++i) {
    for (int y = 0; y < 21; ++y) {
      for (int x = 0; x < 21; ++x) {
        swatch_differences +=
            at(*reference, SwatchX(x), SwatchY(i, y)) == at(shot, SwatchX(x), SwatchY(i, y)) ? 0
                                                                                             : 1;
      }
    }
  }
  EXPECT_EQ(swatch_differences, 0);

  // The button, where both show shading rather than caption: within rounding of each other.
  const Picture model = Shading(false);
  int compared = 0;
  int differences = 0;
  for (int y = 0; y < kClipHeight; ++y) {
    for (int x = 0; x < kClipWidth; ++x) {
      const int want = model.at(static_cast<std::size_t>(y)).at(static_cast<std::size_t>(x));
      const Rgb a = at(*reference, kClipX + x, kClipY + y);
      const Rgb b = at(shot, kClipX + x, kClipY + y);
      if (want >= 0 && (std::abs(a.r - want) > 12 || std::abs(b.r - want) > 12)) {
        continue;  // caption in one of them
      }
      ++compared;
      const bool greys = a.r == a.g && a.g == a.b && b.r == b.g && b.g == b.b;
      differences += greys && std::abs(a.r - b.r) <= 12 ? 0 : 1;
    }
  }
  EXPECT_EQ(differences, 0);
  EXPECT_GT(compared, kClipWidth * kClipHeight * 7 / 10) << "too little of the button compared";

  // The caption is bold in both (the fonts may differ): about as much ink in the face's middle.
  const auto ink = [&](const Shot& s) {
    int dark = 0;
    for (int y = kClipY + 12; y < kClipY + kClipHeight - 12; ++y) {
      for (int x = kClipX + 12; x < kClipX + kClipWidth - 12; ++x) {
        dark += at(s, x, y).r < 96 ? 1 : 0;
      }
    }
    return dark;
  };
  EXPECT_GE(ink(shot) * 10, ink(*reference) * 8)
      << "the caption has " << ink(shot) << " dark pixels, the reference's " << ink(*reference);
}

// Both builds scaled, to compare device pixels: the Linux build by the toolkit
// (QT_SCALE_FACTOR), the Windows build by the screen's dots per inch (Wine's setting).
struct Scale {
  const char* name;
  double factor;
};
void PrintTo(const Scale& scale, std::ostream* out) { *out << scale.name; }

class ScaledCrossBuildTest : public ::testing::TestWithParam<Scale> {
 protected:
  void SetUp() override {
    if (!Target().wine || Target().reference.empty()) {
      GTEST_SKIP() << "compares the Windows build with the Linux build (--hueplate-reference)";
    }
  }
  int Device(int logical) const {
    return static_cast<int>(std::lround(logical * GetParam().factor));
  }
  // The first picture at this scale, once every swatch shows its colour.
  Shot FirstPicture(const App& app, const char* name) const {
    EXPECT_TRUE(WaitUntil([&] {
      for (int i = 0; i < 8; ++i) {
        if (app.Pixel(Device(SwatchX(3)), Device(SwatchY(i, 3))) !=
            FromColorValue(kPalettes[0][i])) {
          return false;
        }
      }
      return true;
    })) << name;
    Shot shot = app.Grab();
    shot.Save(name);
    return shot;
  }
};

// Every device pixel of the eight swatches, their sunken borders included, and the mark.
TEST_P(ScaledCrossBuildTest, SwatchesAndTheirBordersMatchTheLinuxBuild) {
  const std::string factor = std::to_string(GetParam().factor);
  const std::string dpi = std::to_string(std::lround(96 * GetParam().factor));
  std::optional<Shot> reference;
  int reference_left = 0;
  int reference_top = 0;
  {
    App linux_build("env QT_SCALE_FACTOR=" + factor + " " + Target().reference);
    reference = FirstPicture(linux_build, (std::string("cross-linux-") + GetParam().name).c_str());
    reference_left = linux_build.left();
    reference_top = linux_build.top();
  }
  App app("env HUEPLATE_WINE_DPI=" + dpi + " " + Target().command);
  const Shot shot = FirstPicture(app, (std::string("cross-windows-") + GetParam().name).c_str());
  int differences = 0;
  std::string first;
  for (int i = 0; i < 8; ++i) {
    const expected::Rect outer = expected::Swatch(i);
    for (int y = Device(outer.top); y < Device(outer.top + outer.height); ++y) {
      for (int x = Device(outer.left); x < Device(outer.left + outer.width); ++x) {
        const Rgb want = reference->At(reference_left + x, reference_top + y);
        const Rgb got = shot.At(app.left() + x, app.top() + y);
        if (want != got) {
          if (differences++ == 0) {
            first = "first at (" + std::to_string(x) + ", " + std::to_string(y) +
                    "): " + ToString(got) + " where the Linux build has " + ToString(want);
          }
        }
      }
    }
  }
  EXPECT_EQ(differences, 0) << first;
}

INSTANTIATE_TEST_SUITE_P(Scales, ScaledCrossBuildTest,
                         ::testing::Values(Scale{"150", 1.5}, Scale{"200", 2.0}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace e2e
