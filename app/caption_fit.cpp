/*
 * Shrinks a caption's font until the text fits the width its control leaves for it.
 */
#include "app/caption_fit.h"

#include "app/toolkit.h"

namespace tk {

int CaptionRoom(const ControlDesign& control, int before_caption) {
  const int ends = control.kind == ControlKind::Surface ? 2 : 1;  // a surface centres its caption
  return PixelsOf(control.width) - before_caption - ends * PixelsOf(control.caption_clearance);
}

int FittingSize(int designed, int room, const std::function<int(int size)>& width_at) {
  int size = designed;
  // Steps down one size at a time and stops at 1, even if that is still too wide.
  while (size > 1 && width_at(size) > room) {
    --size;
  }
  return size;
}

}  // namespace tk
