// What a click is, the same on every backend.
#pragma once

#include <cstdint>

namespace tk {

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

}  // namespace tk
