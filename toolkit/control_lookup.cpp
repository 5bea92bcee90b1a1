/*
 * Scans the design table from its start, so results follow tab order, and hands back table indexes
 * as control ids.
 */
#include "toolkit/control_lookup.h"

namespace tk {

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
  // Stays empty when no surface is a choice.
  std::vector<int> choices;
  for (std::size_t id = 0; id < design.controls.size(); ++id) {
    if (IsChoice(design.controls[id])) {
      choices.push_back(static_cast<int>(id));
    }
  }
  return choices;
}

}  // namespace tk
