// The two builds side by side: the program under test and a reference build (the Linux build,
// when the Windows build is under test) show the same swatches, the same marks and the same
// button shading. Only the captions may differ, by font.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "tests/e2e/button_shading.h"
#include "tests/e2e/layout.h"
#include "tests/e2e/x11_session.h"

namespace e2e {
namespace {

// Drives a build to the state compared: the trigger text palette, swatch 5 marked. Returns
// its screenshot once everything is drawn.
Shot ChartShot(App& app, const char* name) {
  EXPECT_TRUE(ShowsFirstPicture(app));
  app.Click(kOptionX, kOptionY[1]);
  ClickSwatch(app, 5);
  EXPECT_TRUE(WaitUntil([&] {
    return PlainPixel(app, 5) == FromColorValue(kPalettes[1][5]) &&
           MarkPixel(app, 5) == Inverse(FromColorValue(kPalettes[1][5]));
  }));
  Shot shot = app.Grab();
  shot.Save(name);
  app.Close();
  EXPECT_TRUE(app.WaitForExit(8000ms).has_value());
  return shot;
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
  auto at = [&](const Shot& s, int x, int y) { return s.At(app.left() + x, app.top() + y); };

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
}

}  // namespace
}  // namespace e2e
