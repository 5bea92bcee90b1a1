// What a backend looks up in a window's design table: the control focused first, the choice
// controls, and a control asked for as a kind it is not.
#pragma once

#include <stdexcept>
#include <string>
#include <vector>

#include "toolkit/design.h"

namespace tk {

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
