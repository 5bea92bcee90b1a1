// Where things are in the window's client area, in pixels, and the colours the chart shows.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <utility>

#include "tests/e2e/x11_session.h"
#include "tests/expected_layout.h"
#include "tests/expected_palettes.h"

namespace e2e {

// The window's client area.
inline constexpr int kWindowWidth = expected::kWindow.width;
inline constexpr int kWindowHeight = expected::kWindow.height;
inline constexpr std::pair<int, int> kWindowSize{kWindowWidth, kWindowHeight};

// The drawing area of swatch i starts inside its border: at (10, 10 + 32 i). The mark is the
// outline from pixel 8 to 13 of the drawing area.
inline int SwatchX(int inner_x) {
  return expected::Swatch(0).left + expected::kSwatchBorder + inner_x;
}
inline int SwatchY(int index, int inner_y) {
  return expected::Swatch(index).top + expected::kSwatchBorder + inner_y;
}

// Where the mark's outline runs, where the bare swatch shows, and inside the outline.
inline Rgb MarkPixel(const App& app, int swatch) {
  return app.Pixel(SwatchX(8), SwatchY(swatch, 8));
}
inline Rgb PlainPixel(const App& app, int swatch) {
  return app.Pixel(SwatchX(3), SwatchY(swatch, 3));
}
inline Rgb InsideMarkPixel(const App& app, int swatch) {
  return app.Pixel(SwatchX(10), SwatchY(swatch, 10));
}
// Whether the mark is on that swatch: its outline differs from the bare swatch.
inline bool Marked(const App& app, int swatch) {
  return MarkPixel(app, swatch) != PlainPixel(app, swatch);
}

// What the swatches show, for a failure's message.
inline std::string DescribeSwatches(const App& app) {
  std::string text;
  for (int i = 0; i < 8; ++i) {
    text += "swatch " + std::to_string(i) + ": plain " + ToString(PlainPixel(app, i)) + " mark " +
            ToString(MarkPixel(app, i)) + "\n";
  }
  return text;
}

// Waits until the window shows its first complete picture: the mark on the top swatch. When it
// does not, says what the swatches show and keeps a shot of the window's place on the screen.
inline ::testing::AssertionResult ShowsFirstPicture(const App& app) {
  if (WaitUntil([&] { return Marked(app, 0); })) {
    return ::testing::AssertionSuccess();
  }
  app.Grab().Save("first-picture-missing");
  return ::testing::AssertionFailure()
         << "the first picture never showed (shot: first-picture-missing); the swatches show:\n"
         << DescribeSwatches(app);
}

using expected::kPalettes;

// Which palette the swatches show, by swatch 3 (the palettes differ there).
inline bool ShowsPalette(const App& app, int palette) {
  return PlainPixel(app, 3) == FromColorValue(kPalettes[static_cast<std::size_t>(palette)][3]);
}

// The copy button, and its middle, where a click always copies.
inline constexpr int kClipX = expected::kClip.left;
inline constexpr int kClipY = expected::kClip.top;
inline constexpr int kClipWidth = expected::kClip.width;
inline constexpr int kClipHeight = expected::kClip.height;
inline constexpr int kClipMiddleX = kClipX + kClipWidth / 2;
inline constexpr int kClipMiddleY = kClipY + kClipHeight / 2;

// The radio buttons, clicked on their captions.
inline constexpr int kOptionX = expected::kOptions[0].left + 60;
inline constexpr std::array<int, 2> kOptionY{expected::kOptions[0].top + 12,
                                             expected::kOptions[1].top + 12};

// What a user does with the mouse. A click on swatch `index`, in the middle of its drawing
// area, with `button` (1: the left one).
inline void ClickSwatch(const App& app, int index, int button = 1) {
  app.Click(SwatchX(12), SwatchY(index, 12), button);
}
// The same, and waits until the mark is on the swatch: it is chosen.
[[nodiscard]] inline bool ChooseSwatch(const App& app, int index) {
  ClickSwatch(app, index);
  return WaitUntil([&] { return Marked(app, index); });
}
// A click on the copy button, at (x, y) in it; in its middle, where a click always copies.
inline void ClickClip(const App& app, int x = kClipWidth / 2, int y = kClipHeight / 2) {
  app.Click(kClipX + x, kClipY + y);
}

}  // namespace e2e
