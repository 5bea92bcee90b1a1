// The order in which every backend draws its window anew.
#pragma once

#include <cstddef>
#include <functional>

#include "toolkit/canvas.h"
#include "toolkit/toolkit.h"

namespace tk {

// The canvas of each of a window's controls, by control id; null for a control that is not a
// drawing surface.
using CanvasOf = std::function<Canvas*(int control)>;

// Draws the window of `controls` controls anew, whenever the platform needs it so: every
// surface is refilled with its background first, then the window gets Paint (which puts the
// mark on the swatches), then each surface.
void DrawWindowAnew(std::size_t controls, const CanvasOf& canvas_of, EventSink& sink);

}  // namespace tk
