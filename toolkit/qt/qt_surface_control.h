// A drawing surface on Qt: a child widget that holds the pixels of its drawing area, so that
// drawings made in any event handler show at once, and that hands its mouse events on.
#pragma once

#include <QImage>
#include <QWidget>
#include <functional>
#include <optional>
#include <string>
#include <utility>

#include "toolkit/canvas.h"
#include "toolkit/click_tracker.h"
#include "toolkit/design.h"
#include "toolkit/event_relay.h"

namespace tk::qt {

class QtSurfaceControl final : public QWidget, public PixelPort {
 public:
  QtSurfaceControl(QWidget* parent, const ControlDesign& design, int id, EventRelay& relay,
                   const QFont& font);

  // Width of the border on each side, in logical pixels.
  int BorderWidth() const { return BorderPixels(border_); }

  // Makes the pixel store match the widget's size and device pixel ratio (a new store is
  // black until refilled).
  void EnsureStore();

  PixelSize OuterSize() const override;
  PixelSize InnerSize() const override;
  void Fill(PixelRect rect, Color color) override;
  double DeviceScale() const override { return ratio_; }
  void InvertDevice(PixelRect device) override;
  PixelSize MeasureText(std::string_view text) const override;
  void DrawText(int x, int y, std::string_view text, Color color) override;

  // For assistive technology: what the surface is, whether it is the chosen one of its set,
  // and its Click, raised as a mouse click raises it.
  AccessibleRole Role() const { return role_; }
  char AccessKey() const { return access_key_; }  // with Alt it clicks the surface; 0: none
  bool IsChosen() const { return relay_.sink->IsChosen(id_); }
  // Its accessible description, from the window, which knows what it shows.
  void SetDescriber(std::function<std::string()> describe) { describe_ = std::move(describe); }
  std::string Description() const { return describe_ ? describe_() : std::string(); }
  void ClickForAssistiveTechnology();

  // Whether a position in this widget's logical pixels, exact to a fraction, is over it.
  bool Inside(QPointF exact) const;

  // The focus cue drawn over the surface, in its logical pixels; none: no cue.
  void ShowFocusRing(std::optional<QRect> ring);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  QRect ToDevice(PixelRect rect) const;
  template <typename Change>
  void ForEachDevicePixel(QRect device, Change change);
  template <typename Change>
  void ForEachPixel(PixelRect rect, Change change);
  QPointF Exact(const QMouseEvent* event) const;
  void PaintBorder(class QPainter& painter) const;

  Border border_;
  AccessibleRole role_;
  char access_key_;
  int id_;
  EventRelay& relay_;
  QImage store_;  // the drawing area, in device pixels
  std::optional<QRect> ring_;
  std::function<std::string()> describe_;
  qreal ratio_ = 1.0;
  ClickTracker clicks_;
  friend class FormWidget;  // which hands on presses that are ours
};

// Qt draws a window through one image of all its device pixels, addressed with 32-bit offsets:
// a scale that is no number above 0, or that makes `logical` (a window's or a surface's size)
// larger than that image can be (QT_SCALE_FACTOR=110 on this window), ends the start with the
// scale as its cause.
void RefuseUndrawableScale(double ratio, int logical_width, int logical_height);

}  // namespace tk::qt
