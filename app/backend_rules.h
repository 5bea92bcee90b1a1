// The rules every backend follows, written once: where a control's events go, what a click
// is, the order in which the window is drawn anew, and which control has the focus first.
// A backend translates its platform's events and calls these; it decides none of them itself.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/canvas.h"
#include "app/design.h"
#include "app/toolkit.h"

namespace tk {

// A sink that ignores every event: where events go before the window runs and after.
EventSink& IgnoredEvents();

// Where a control's events go: the window's current event sink.
struct EventRelay {
  EventSink* sink = &IgnoredEvents();
};

// A click is a press of the primary (left) button over the control and its release over it;
// the other buttons never click. A backend reports each press and release, with whether the
// pointer is over the control.
class ClickTracker {
 public:
  void Press(std::int16_t button, bool inside);
  bool Release(std::int16_t button, bool inside);  // true: this release completes a click

 private:
  bool primary_pressed_inside_ = false;
};

// One drawing surface of the window, by its control id.
struct SurfaceCanvas {
  int control = 0;
  Canvas* canvas = nullptr;
};

// Draws the window anew, whenever the platform needs it so: every surface is refilled with its
// background first, then the window gets Paint (which puts the mark on the swatches), then
// each surface.
void DrawWindowAnew(const std::vector<SurfaceCanvas>& surfaces, EventSink& sink);

// The control that has the focus when the window first shows: the first of the design table
// that takes it (-1 if none does).
int FirstFocusedControl(const WindowDesign& design);

// The drawing surfaces that are choices (the swatches): those whose chosen state is
// announced to assistive technology.
std::vector<int> ChoiceControls(const WindowDesign& design);

// A control asked for as a kind it is not (a surface for a radio button, ...): a fault of the
// program, which stops it with the control's name rather than going on with nothing.
template <typename Kind>
[[noreturn]] Kind& WrongKindOfControl(const ControlDesign& control, const char* wanted) {
  throw std::logic_error("control " + std::string(control.name) + " is not " + wanted);
}

}  // namespace tk
