// The Qt widgets behind the window and its radio buttons and labels.
#pragma once

#include <QLabel>
#include <QPointer>
#include <QRadioButton>
#include <QWidget>

#include "app/qt/qt_surface.h"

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

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  QtSurface* SurfaceAt(QPointF exact) const;
  void HandOn(QMouseEvent* event);

  EventRelay& relay_;
  QPointer<QtSurface> pressed_;  // the surface a press was handed on to, until its release
};

// A radio button whose arrow keys, all four of them, select the next or previous button of
// its group, wrapping around, and click it as a mouse click would. A press and release
// anywhere over its rectangle click it, not only over its indicator and caption.
class GroupRadioButton final : public QRadioButton {
 public:
  using QRadioButton::QRadioButton;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  bool hitButton(const QPoint& position) const override { return rect().contains(position); }
};

// Radio buttons and labels keep pointer events to themselves: the window's MouseMove is for
// the pointer over the window's own background only.
void KeepMouseEvents(QWidget* widget);

// Only the selected button of a group is in the Tab order, so Tab enters a group at it.
void FixGroupTabOrder(QWidget* parent);

}  // namespace tk::qt
