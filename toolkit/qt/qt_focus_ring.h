// Drawing the focus cue (toolkit/focus_cue.h) on Qt.
#pragma once

#include <QRect>

class QPainter;

namespace tk::qt {

// A dotted one-pixel ring in white along the edge of `logical` (a rectangle in the painter's
// logical pixels), a dot on every other device pixel at the painter's device pixel `ratio`.
void PaintFocusRing(QPainter& painter, QRect logical, qreal ratio);

}  // namespace tk::qt
