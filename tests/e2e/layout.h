// Where things are in the window's client area, in pixels, and the colours the chart shows.
#pragma once

#include <array>

#include "tests/e2e/x11_session.h"
#include "tests/expected_palettes.h"

namespace e2e {

// Swatch i: 25 x 25 at (8, 8 + 32 i) with a two-pixel border, so its drawing area starts at
// (10, 10 + 32 i). The mark is the outline from pixel 8 to 13 of the drawing area.
inline int SwatchX(int inner_x) { return 10 + inner_x; }
inline int SwatchY(int index, int inner_y) { return 10 + 32 * index + inner_y; }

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

using expected::kPalettes;

// Which palette the swatches show, by swatch 3 (the palettes differ there).
inline bool ShowsPalette(const App& app, int palette) {
  return PlainPixel(app, 3) == FromColorValue(kPalettes[static_cast<std::size_t>(palette)][3]);
}

// The copy button: 137 x 41 at (48, 64), no border.
inline constexpr int kClipX = 48;
inline constexpr int kClipY = 64;
inline constexpr int kClipWidth = 137;
inline constexpr int kClipHeight = 41;
// The middle of the copy button, where a click always copies.
inline constexpr int kClipMiddleX = kClipX + kClipWidth / 2;
inline constexpr int kClipMiddleY = kClipY + kClipHeight / 2;
inline void ClickClip(const App& app) { app.Click(kClipMiddleX, kClipMiddleY); }

// The radio buttons, clicked on their captions.
inline constexpr int kOptionX = 56 + 60;
inline constexpr std::array<int, 2> kOptionY{16 + 12, 40 + 12};

}  // namespace e2e
