// Both builds scaled (the Linux build by the toolkit, QT_SCALE_FACTOR; the Windows build by
// the screen's dots per inch, Wine's setting): at a scale of 2 hit areas end on the device
// pixel where the control ends, and at whole and fractional scales the mark is as thick on all
// four sides.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "tests/e2e/clipboard_tools.h"
#include "tests/e2e/harness.h"
#include "tests/e2e/layout.h"

namespace e2e {
namespace {

// The program at `factor` times its size: the Linux build scaled by the toolkit, the Windows
// build by the screen's dots per inch (96 at a scale of 1).
App ScaledApp(const char* factor) {
  const std::string setting =
      Target().wine ? "HUEPLATE_WINE_DPI=" + std::to_string(std::lround(96 * std::stod(factor)))
                    : "QT_SCALE_FACTOR=" + std::string(factor);
  return App("env " + setting + " " + Target().command);
}

using HighDpiTest = ::testing::Test;

// Which swatch is selected, as a copy tells it: c copies after everything before it is done.
// `previous` is what the clipboard held before, put there by the test, so that only the new
// copy counts.
int SelectedSwatch(const App& app, const std::string& previous) {
  app.Focus();
  app.Type("c");
  std::string code;
  WaitUntil([&] {
    code = ReadSelection("UTF8_STRING").value_or("");
    return code.size() == 1 && code != previous;
  });
  return code.size() == 1 ? code[0] - 1 : -1;
}

// At scale 2 swatch i covers device pixels 16 to 65 across and 16 + 64 i to 65 + 64 i down.
// A click on its first and last pixel selects it; one on the pixel beyond does not.
TEST_F(HighDpiTest, AtScaleTwoEachSwatchEndsOnItsLastDevicePixel) {
  const App app = ScaledApp("2");
  ASSERT_EQ(app.Size(), (std::pair{440, 528}));
  for (int swatch = 0; swatch < 8; ++swatch) {
    const int top = 16 + 64 * swatch;
    const int middle = top + 25;
    struct Probe {
      int x, y;
      bool inside;
    };
    const Probe probes[] = {{15, middle, false},  {16, middle, true},   {65, middle, true},
                            {66, middle, false},  {40, top - 1, false}, {40, top, true},
                            {40, top + 49, true}, {40, top + 50, false}};
    for (const Probe& probe : probes) {
      SCOPED_TRACE(testing::Message()
                   << "swatch " << swatch << " at (" << probe.x << ", " << probe.y << ")");
      const int other = (swatch + 4) % 8;  // selected first, to see whether the probe moves it
      ASSERT_TRUE(PutOnSelection("between"));
      app.Click(40, 16 + 64 * other + 25);
      ASSERT_EQ(SelectedSwatch(app, "between"), other);
      ASSERT_TRUE(PutOnSelection("between"));
      app.Click(probe.x, probe.y);
      EXPECT_EQ(SelectedSwatch(app, "between"), probe.inside ? swatch : other);
    }
  }
}

// Clip's pressed look answers inside an eighth of its size off each edge: at scale 2 that is
// device pixels 35 to 239 across and 11 to 71 down from its corner at (96, 128).
TEST_F(HighDpiTest, AtScaleTwoClipsHitBandEndsOnItsLastDevicePixel) {
  const App app = ScaledApp("2");
  const int left = 2 * kClipX;
  const int top = 2 * kClipY;
  auto pressed = [&] { return app.Pixel(left + 24, top + 40).r > 128; };
  ASSERT_TRUE(WaitUntil([&] { return app.Pixel(left + 24, top + 40).r > 0 && !pressed(); }));
  struct Probe {
    int x, y;
    bool inside;
  };
  const Probe probes[] = {{34, 41, false},  {35, 41, true},  {239, 41, true}, {240, 41, false},
                          {137, 10, false}, {137, 11, true}, {137, 71, true}, {137, 72, false}};
  for (const Probe& probe : probes) {
    SCOPED_TRACE(testing::Message() << "Clip at (" << probe.x << ", " << probe.y << ")");
    ASSERT_TRUE(PutOnSelection("between"));
    app.Press(left + probe.x, top + probe.y);
    // The press has been handled once a key typed after it has copied.
    ASSERT_EQ(SelectedSwatch(app, "between"), 0);
    EXPECT_EQ(pressed(), probe.inside);
    app.MoveTo(0, 0);  // off Clip: the button lets go of its look
    app.Release();
    ASSERT_TRUE(WaitUntil([&] { return !pressed(); }));
  }
}

// The mark's outline is as thick on every side, at whole and fractional scales.
class MarkThicknessTest : public HighDpiTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(MarkThicknessTest, IsTheSameOnAllFourSides) {
  const App app = ScaledApp(GetParam());
  const Rgb colour = FromColorValue(kPalettes[0][0]);
  const int size = static_cast<int>(33 * std::stod(GetParam()));  // swatch 0 and its margin
  Shot shot = app.Grab();
  auto inverted = [&](int x, int y) {
    return shot.At(app.left() + x, app.top() + y) == Inverse(colour);
  };
  int left = size;
  int right = -1;
  int top = size;
  int bottom = -1;
  ASSERT_TRUE(WaitUntil([&] {
    shot = app.Grab();
    for (int y = 0; y < size; ++y) {
      for (int x = 0; x < size; ++x) {
        if (inverted(x, y)) {
          left = std::min(left, x);
          right = std::max(right, x);
          top = std::min(top, y);
          bottom = std::max(bottom, y);
        }
      }
    }
    return right >= 0;
  }));
  shot.Save(std::string("mark-at-") + GetParam());
  const int mid_x = (left + right) / 2;
  const int mid_y = (top + bottom) / 2;
  auto run = [&](int x, int y, int dx, int dy) {
    int length = 0;
    while (inverted(x + (dx * length), y + (dy * length))) {
      ++length;
    }
    return length;
  };
  const int thickness = run(left, mid_y, 1, 0);
  EXPECT_GE(thickness, 1);
  EXPECT_EQ(run(right, mid_y, -1, 0), thickness) << "right side";
  EXPECT_EQ(run(mid_x, top, 0, 1), thickness) << "top side";
  EXPECT_EQ(run(mid_x, bottom, 0, -1), thickness) << "bottom side";
}

INSTANTIATE_TEST_SUITE_P(Scales, MarkThicknessTest, ::testing::Values("1.25", "1.5", "2"),
                         [](const auto& info) {
                           std::string name = info.param;
                           std::replace(name.begin(), name.end(), '.', '_');
                           return "Scale" + name;
                         });

}  // namespace
}  // namespace e2e
