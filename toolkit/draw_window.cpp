/*
 * Refills every surface before any Paint is sent, since a refill coming after the window's Paint
 * would wipe the marks it put there.
 */
#include "toolkit/draw_window.h"

#include <vector>

namespace tk {

void DrawWindowAnew(std::size_t controls, const CanvasOf& canvas_of, EventSink& sink) {
  std::vector<int> surfaces;
  for (std::size_t id = 0; id < controls; ++id) {
    if (Canvas* canvas = canvas_of(static_cast<int>(id))) {
      canvas->FillBackground();
      surfaces.push_back(static_cast<int>(id));
    }
  }
  sink.Paint(kWindowId);
  for (const int control : surfaces) {
    sink.Paint(control);
  }
}

}  // namespace tk
