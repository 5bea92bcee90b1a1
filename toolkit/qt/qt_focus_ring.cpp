/*
 * Works out the ring in whole device pixels, then paints each dot back in the painter's logical
 * units.
 */
#include "toolkit/qt/qt_focus_ring.h"

#include <QPainter>

#include "toolkit/focus_cue.h"
#include "toolkit/toolkit.h"

namespace tk::qt {

void PaintFocusRing(QPainter& painter, QRect logical, qreal ratio) {
  const auto device = [ratio](int pixels) { return DeviceOfLogicalNearest(pixels, ratio); };
  const int left = device(logical.left());
  const int top = device(logical.top());
  // At ratio 2, left 10 and width 5 give columns 20 to 29; QRect::right() is 14 and would end at
  // 28.
  const int right = device(logical.left() + logical.width()) - 1;  // the last column
  const int bottom = device(logical.top() + logical.height()) - 1;
  const qreal one = 1.0 / ratio;
  const auto dot = [&](int x, int y) {
    if (IsCueDot(x - left, y - top)) {
      painter.fillRect(QRectF(x * one, y * one, one, one), Qt::white);
    }
  };
  for (int x = left; x <= right; ++x) {
    dot(x, top);
    dot(x, bottom);
  }
  // The rows above already cover the corners.
  for (int y = top + 1; y < bottom; ++y) {
    dot(left, y);
    dot(right, y);
  }
}

}  // namespace tk::qt
