#include "toolkit/qt/qt_form_widget.h"

#include <QMouseEvent>
#include <QPainter>

#include "toolkit/qt/qt_convert.h"
#include "toolkit/qt/qt_focus_ring.h"

namespace tk::qt {

// The window is the top level: its scene position is exact, in its own logical pixels.
QtSurfaceControl* FormWidget::SurfaceAt(QPointF exact) const {
  // QtSurfaceControl has no meta-object of its own, so findChildren<QtSurfaceControl*> would return
  // every child widget: the type is told by dynamic_cast.
  for (QObject* child : children()) {
    auto* surface = dynamic_cast<QtSurfaceControl*>(child);
    if (surface != nullptr && surface->Inside(exact - QPointF(surface->pos()))) {
      return surface;
    }
  }
  return nullptr;
}

void FormWidget::HandOn(QMouseEvent* event) {
  QMouseEvent copy(event->type(), event->scenePosition() - QPointF(pressed_->pos()),
                   event->scenePosition(), event->globalPosition(), event->button(),
                   event->buttons(), event->modifiers(), event->pointingDevice());
  switch (event->type()) {
    case QEvent::MouseButtonPress:
      pressed_->mousePressEvent(&copy);
      break;
    case QEvent::MouseMove:
      pressed_->mouseMoveEvent(&copy);
      break;
    default:
      pressed_->mouseReleaseEvent(&copy);
      break;
  }
}

void FormWidget::mousePressEvent(QMouseEvent* event) {
  if (pressed_.isNull()) {
    pressed_ = SurfaceAt(event->scenePosition());
    if (pressed_.isNull()) {
      return;
    }
    if (pressed_->focusPolicy() != Qt::NoFocus) {
      pressed_->setFocus(Qt::MouseFocusReason);  // as a press that reached it would
    }
  }
  HandOn(event);
}

void FormWidget::mouseMoveEvent(QMouseEvent* event) {
  if (!pressed_.isNull()) {
    HandOn(event);
  } else {
    relay_.sink->MouseMove(kWindowId, ButtonsHeld(event->buttons()), ShiftMask(event->modifiers()),
                           TwipsOfLogicalDown(event->scenePosition().x()),
                           TwipsOfLogicalDown(event->scenePosition().y()));
  }
}

void FormWidget::mouseReleaseEvent(QMouseEvent* event) {
  if (pressed_.isNull()) {
    return;
  }
  HandOn(event);
  if (event->buttons() == Qt::NoButton) {
    pressed_.clear();
  }
}

// The background is filled before this, as the window's palette has it.
void FormWidget::paintEvent(QPaintEvent* /*event*/) {
  if (!ring_) {
    return;
  }
  QPainter painter(this);
  if (painter.isActive()) {
    PaintFocusRing(painter, *ring_, devicePixelRatioF());
  }
}

void FormWidget::ShowFocusRing(std::optional<QRect> ring) {
  if (ring == ring_) {
    return;
  }
  for (const std::optional<QRect>& changed : {ring_, ring}) {
    if (changed) {
      update(*changed);
    }
  }
  ring_ = ring;
}

}  // namespace tk::qt
