// A fixed single border as every backend draws it: a sunken edge of two lines, shadow above
// and to the left, light below and to the right. Each line is one logical pixel, scaled to
// device pixels as the rest of the surface is, so the border fills the room the layout gives it
// at any scale.
#pragma once

#include <array>

#include "toolkit/canvas.h"
#include "toolkit/toolkit.h"

namespace tk {

struct EdgeBand {
  PixelRect device;  // device pixels of the whole surface, right and bottom exclusive
  Color color;
};

// The bands in the order they are filled (the later one wins where two meet), for a surface of
// `outer` logical pixels at `scale`.
std::array<EdgeBand, 8> SunkenEdge(PixelSize outer, double scale);

}  // namespace tk
