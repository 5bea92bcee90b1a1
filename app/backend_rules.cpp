/*
 * Decides what a backend does with raw presses, releases and redraws, and looks up focus and
 * choices in the design table, where a control's index is its id.
 */
#include "app/backend_rules.h"

namespace tk {

EventSink& IgnoredEvents() {
  static EventSink ignored;  // the sink's own defaults do nothing
  return ignored;
}

void ClickTracker::Press(std::int16_t button, bool inside) {
  if (button == kLeftButton) {
    primary_pressed_inside_ = inside;
  }
}

bool ClickTracker::Release(std::int16_t button, bool inside) {
  // Releasing another button leaves a pending left press as it was, so that press can still become
  // a click.
  if (button != kLeftButton) {
    return false;
  }
  const bool click = primary_pressed_inside_ && inside;
  // Cleared even when the release falls outside, so a click always needs a new press.
  primary_pressed_inside_ = false;
  return click;
}

void DrawWindowAnew(const std::vector<SurfaceCanvas>& surfaces, EventSink& sink) {
  for (const SurfaceCanvas& surface : surfaces) {
    // All refills come first because a later one would wipe what the window's Paint drew on that
    // surface.
    surface.canvas->FillBackground();
  }
  sink.Paint(kWindowId);
  for (const SurfaceCanvas& surface : surfaces) {
    sink.Paint(surface.control);
  }
}

int FirstFocusedControl(const WindowDesign& design) {
  for (std::size_t id = 0; id < design.controls.size(); ++id) {
    const ControlDesign& control = design.controls[id];
    if (control.takes_focus) {
      return static_cast<int>(id);
    }
  }
  return -1;
}

std::vector<int> ChoiceControls(const WindowDesign& design) {
  std::vector<int> choices;
  for (std::size_t id = 0; id < design.controls.size(); ++id) {
    if (IsChoice(design.controls[id])) {
      choices.push_back(static_cast<int>(id));
    }
  }
  return choices;
}

}  // namespace tk
