/*
 * Refills every surface before sending the first Paint, so no refill wipes what a handler has
 * drawn.
 */
#include "app/draw_window.h"

namespace tk {

void DrawWindowAnew(const std::vector<SurfaceCanvas>& surfaces, EventSink& sink) {
  for (const SurfaceCanvas& surface : surfaces) {
    surface.canvas->FillBackground();
  }
  sink.Paint(kWindowId);
  for (const SurfaceCanvas& surface : surfaces) {
    sink.Paint(surface.control);
  }
}

}  // namespace tk
