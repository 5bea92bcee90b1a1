/*
 * Compares face names without regard to case, works out the pixels left for a caption, and steps a
 * font size down until the caller's own measurement fits that room.
 */
#include "toolkit/caption_fit.h"

#include <algorithm>
#include <cctype>

#include "toolkit/toolkit.h"

namespace tk {

namespace {

bool SameName(std::string_view a, std::string_view b) {
  return std::ranges::equal(a, b, [](char x, char y) {
    return std::tolower(static_cast<unsigned char>(x)) ==
           std::tolower(static_cast<unsigned char>(y));
  });
}

}  // namespace

bool HasDesignedWidths(std::string_view found, const FontDesign& design) {
  return SameName(found, design.face) ||
         std::ranges::any_of(design.same_widths,
                             [&](std::string_view face) { return SameName(found, face); });
}

int CaptionRoom(const ControlDesign& control, int before_caption) {
  const int ends = control.kind == ControlKind::Surface ? 2 : 1;  // a surface centres its caption
  return PixelsOfTwipsDown(control.width) - before_caption -
         ends * PixelsOfTwipsDown(control.caption_clearance);
}

int FittingSize(int designed, int room, const std::function<int(int size)>& width_at) {
  int size = designed;
  // With room 50 and widths 60, 54 and 49 at sizes 11, 10 and 9, the result is 9. Size 1 is
  // returned even if it is still too wide.
  while (size > 1 && width_at(size) > room) {
    --size;
  }
  return size;
}

}  // namespace tk
