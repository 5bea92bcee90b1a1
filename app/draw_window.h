// The order in which every backend draws its window anew.
#pragma once

#include <vector>

#include "app/canvas.h"
#include "app/toolkit.h"

namespace tk {

// One drawing surface of the window, by its control id.
struct SurfaceCanvas {
  int control = 0;
  Canvas* canvas = nullptr;
};

// Draws the window anew, whenever the platform needs it so: every surface is refilled with its
// background first, then the window gets Paint (which puts the mark on the swatches), then
// each surface.
void DrawWindowAnew(const std::vector<SurfaceCanvas>& surfaces, EventSink& sink);

}  // namespace tk
