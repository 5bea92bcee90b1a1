// Where things are in the window's client area, in pixels, and the colours the chart shows.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <concepts>
#include <optional>
#include <string>
#include <utility>

#include "tests/e2e/harness.h"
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

// The program's window as a test sees it on the screen, in client-area pixels: an App, or a
// window the test found on the screen itself (under a Wayland compositor).
template <typename W>
concept OnScreen = requires(const W& window, int x, int y, int button) {
  { window.Pixel(x, y) } -> std::same_as<Rgb>;
  window.Click(x, y, button);
};

// Where the mark's outline runs, where the bare swatch shows, and inside the outline.
inline Rgb MarkPixel(const OnScreen auto& window, int swatch) {
  return window.Pixel(SwatchX(8), SwatchY(swatch, 8));
}
inline Rgb PlainPixel(const OnScreen auto& window, int swatch) {
  return window.Pixel(SwatchX(3), SwatchY(swatch, 3));
}
inline Rgb InsideMarkPixel(const OnScreen auto& window, int swatch) {
  return window.Pixel(SwatchX(10), SwatchY(swatch, 10));
}
// Whether the mark is on that swatch: its outline differs from the bare swatch.
inline bool Marked(const OnScreen auto& window, int swatch) {
  return MarkPixel(window, swatch) != PlainPixel(window, swatch);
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

// Waits until the window shows its first complete picture: the top swatch in its colour with
// the mark on it, exactly (a desktop's background, or the window faded in by a compositor, has
// two pixels that differ too). When it does not, says what the swatches show and keeps a shot of
// the window's place on the screen.
//
// Under a compositing window manager the screen may still show the window of the program before,
// the same picture at the same place, until the manager paints again: the picture is looked for
// after fresh frames. And the manager may take a click on the window itself until it has painted
// a frame after the one that first showed it: GNOME's mutter, which holds a button grab on the
// window, finds no window under the pointer until then and keeps the click.
inline ::testing::AssertionResult ShowsFirstPicture(const App& app,
                                                    std::chrono::milliseconds deadline = 30000ms) {
  const Rgb top = FromColorValue(expected::kPalettes[0][0]);
  WaitForFreshFrames();
  if (WaitUntil([&] { return PlainPixel(app, 0) == top && MarkPixel(app, 0) == Inverse(top); },
                deadline)) {
    WaitForFreshFrames();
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

// The copy button.
inline constexpr int kClipX = expected::kClip.left;
inline constexpr int kClipY = expected::kClip.top;
inline constexpr int kClipWidth = expected::kClip.width;
inline constexpr int kClipHeight = expected::kClip.height;

// The radio buttons, clicked on their captions.
inline constexpr int kOptionX = expected::kOptions[0].left + 60;
inline constexpr std::array<int, 2> kOptionY{expected::kOptions[0].top + 12,
                                             expected::kOptions[1].top + 12};

// What a user does with the mouse. A click on swatch `index`, in the middle of its drawing
// area, with `button` (1: the left one).
inline void ClickSwatch(const OnScreen auto& window, int index, int button = 1) {
  window.Click(SwatchX(12), SwatchY(index, 12), button);
}
// The same, and waits until the mark is on the swatch: it is chosen.
[[nodiscard]] inline bool ChooseSwatch(const OnScreen auto& window, int index) {
  ClickSwatch(window, index);
  return WaitUntil([&] { return Marked(window, index); });
}
// A click on the copy button, at (x, y) in it; in its middle, where a click always copies.
inline void ClickClip(const OnScreen auto& window, int x = kClipWidth / 2,
                      int y = kClipHeight / 2) {
  window.Click(kClipX + x, kClipY + y, 1);
}

// Where a window that the test cannot ask for its place shows its client area on the screen:
// found by its first three swatches, the first with its mark. Nothing while none shows.
inline std::optional<std::pair<int, int>> FindChartOnScreen(int width = 1024, int height = 768) {
  const Shot shot(0, 0, width, height);
  const Rgb first = FromColorValue(kPalettes[0][0]);
  const Rgb third = FromColorValue(kPalettes[0][2]);
  for (int y = 1; y + 100 < height; ++y) {
    for (int x = 1; x + 30 < width; ++x) {
      if (shot.At(x, y) == first && shot.At(x + 8, y + 8) == Inverse(first) &&
          shot.At(x, y + 32) == first && shot.At(x, y + 64) == third &&
          shot.At(x - 1, y) != first && shot.At(x, y - 1) != first) {
        return std::pair{x - SwatchX(0), y - SwatchY(0, 0)};
      }
    }
  }
  return std::nullopt;
}

}  // namespace e2e
