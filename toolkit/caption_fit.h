// Captions in a face wider than the design's. The design's captions are measured in its face
// (or one with the same widths); where the system has neither, each caption is drawn at the
// largest size at which it fits its room, never clipped; otherwise nothing changes.
#pragma once

#include <functional>
#include <string_view>

#include "toolkit/design.h"

namespace tk {

// Whether a face the system found has the design's widths: the designed face itself or one of
// its `same_widths` (either case).
bool HasDesignedWidths(std::string_view found, const FontDesign& design);

// The pixels a caption may take: the control's width less what comes before the caption (a
// radio button's indicator) and the design's clearance at each end the caption may reach
// (both, for a centred caption; the far end, for one that starts at the left).
int CaptionRoom(const ControlDesign& control, int before_caption);

// The largest pixel size from `designed` down (to 1) at which `width_at(size)` fits `room`.
int FittingSize(int designed, int room, const std::function<int(int size)>& width_at);

}  // namespace tk
