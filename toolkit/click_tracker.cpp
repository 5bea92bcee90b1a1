/*
 * One flag links a press to its release. Each left release clears it, so a single press completes
 * at most one click.
 */
#include "toolkit/click_tracker.h"

#include "toolkit/toolkit.h"

namespace tk {

void ClickTracker::Press(std::int16_t button, bool inside) {
  if (button == kLeftButton) {
    primary_pressed_inside_ = inside;
  }
}

bool ClickTracker::Release(std::int16_t button, bool inside) {
  if (button != kLeftButton) {
    return false;
  }
  const bool click = primary_pressed_inside_ && inside;
  primary_pressed_inside_ = false;
  return click;
}

}  // namespace tk
