// Colours in words, for those who cannot see them: what a screen reader says a swatch shows.
#pragma once

#include <string>

#include "toolkit/design.h"
#include "toolkit/toolkit.h"

namespace tk {

// The nearest of the CSS named colours, in words ("light steel blue"), and the value as the
// web writes it ("#B0C4DE").
std::string NearestColourName(Color color);
std::string HexOf(Color color);

// The accessible description of a control: its design's own words if it has them; else, for a
// choice surface (a swatch), the colour it shows by name and value ("light steel blue,
// #B6C3F9"); else nothing.
std::string AccessibleDescription(const ControlDesign& control, Color back_color);

}  // namespace tk
