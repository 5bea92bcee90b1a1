// The copy button's shading as its drawing gives it at 137 x 41 pixels, worked out here on its
// own from the drawing's description, to hold the screen against.
#pragma once

#include <array>
#include <cmath>

#include "tests/e2e/layout.h"

namespace e2e {

constexpr int kTwipsPerPixel = 15;
constexpr double kWidthTwips = 2055;
constexpr double kHeightTwips = 615;

// The shading as the button's drawing gives it at 137 x 41 pixels: boxes of steps 64 to 255
// from the edge inwards, each box's outline one pixel wide at its corners rounded to the
// nearest pixel, the later ones on top. -1 where nothing is drawn (the black margin).
using Picture = std::array<std::array<int, kClipWidth>, kClipHeight>;

inline int ToPixel(double twips) {
  return static_cast<int>(std::floor(twips / kTwipsPerPixel + 0.5));
}

inline Picture Shading(bool pressed) {
  Picture picture;
  for (auto& row : picture) {
    row.fill(-1);
  }
  for (int i = 64; i <= 255; ++i) {
    const int grey = pressed ? 255 - i : i;
    const int left = ToPixel(kWidthTwips / 1024 * i);
    const int right = ToPixel(kWidthTwips - kWidthTwips / 1024 * i);
    const int top = ToPixel(kHeightTwips / 512 * i);
    const int bottom = ToPixel(kHeightTwips - kHeightTwips / 512 * i);
    for (int y = top; y <= bottom; ++y) {
      for (int x = left; x <= right; ++x) {
        if (y == top || y == bottom || x == left || x == right) {
          picture.at(static_cast<std::size_t>(y)).at(static_cast<std::size_t>(x)) = grey;
        }
      }
    }
  }
  return picture;
}

}  // namespace e2e
