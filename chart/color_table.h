// The colour of each of the eight colour codes in the two palettes.
#pragma once

#include <array>

#include "toolkit/toolkit.h"

inline constexpr int kMissionBriefingPalette = 0;
inline constexpr int kTriggerTextPalette = 1;

// ColorTable[code index][palette]: code index 0 to 7 (codes 1 to 8), palette 0 or 1.
// All zeros until InitColorTable fills it at start-up; constant from then on.
using ColorTableType = std::array<std::array<tk::Color, 2>, 8>;
extern ColorTableType ColorTable;

void InitColorTable();
