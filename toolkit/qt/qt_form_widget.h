// The Qt widget of the window itself.
#pragma once

#include <QPointer>
#include <QWidget>
#include <optional>

#include "toolkit/event_relay.h"
#include "toolkit/qt/qt_surface_control.h"

namespace tk::qt {

// The top-level window: a plain background that reports pointer moves over itself.
//
// Qt hands a press to the widget under the pointer's position rounded to whole logical pixels;
// at a scale of 2 a press on a surface's last device pixel reaches the window instead. The
// window hands such a press on to the surface it is really over, and the moves and the release
// that follow it.
class FormWidget final : public QWidget {
 public:
  explicit FormWidget(EventRelay& relay) : relay_(relay) { setMouseTracking(true); }

  // The focus cue drawn on the window beneath its controls, in its logical pixels; none: no cue.
  void ShowFocusRing(std::optional<QRect> ring);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  QtSurfaceControl* SurfaceAt(QPointF exact) const;
  void HandOn(QMouseEvent* event);

  EventRelay& relay_;
  QPointer<QtSurfaceControl> pressed_;  // the surface a press was handed on to, until its release
  std::optional<QRect> ring_;
};

}  // namespace tk::qt
