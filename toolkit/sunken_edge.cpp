/*
 * Lays out a border as eight solid rectangles, the outer line's four and then the inner line's.
 */
#include "toolkit/sunken_edge.h"

namespace tk {

std::array<EdgeBand, 8> SunkenEdge(PixelSize outer, double scale) {
  // Edges are rounded, not thicknesses, so bands meet without gaps: at scale 1.5, edges 0, 1 and 2
  // fall at 0, 2 and 3.
  const auto d = [scale](int logical) { return DeviceOfLogicalNearest(logical, scale); };
  const int w = outer.width;
  const int h = outer.height;
  constexpr Color kOuterShadow = Rgb(160, 160, 160);
  constexpr Color kInnerShadow = Rgb(105, 105, 105);
  constexpr Color kOuterLight = Rgb(255, 255, 255);
  constexpr Color kInnerLight = Rgb(227, 227, 227);
  return {{
      {{0, 0, d(w), d(1)}, kOuterShadow},                   // top
      {{0, 0, d(1), d(h)}, kOuterShadow},                   // left
      {{0, d(h - 1), d(w), d(h)}, kOuterLight},             // bottom
      {{d(w - 1), 0, d(w), d(h)}, kOuterLight},             // right
      {{d(1), d(1), d(w - 1), d(2)}, kInnerShadow},         // top
      {{d(1), d(1), d(2), d(h - 1)}, kInnerShadow},         // left
      {{d(1), d(h - 2), d(w - 1), d(h - 1)}, kInnerLight},  // bottom
      {{d(w - 2), d(1), d(w - 1), d(h - 1)}, kInnerLight},  // right
  }};
}

}  // namespace tk
