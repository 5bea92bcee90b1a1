#include "toolkit/qt/qt_surface_control.h"

#include <QMouseEvent>
#include <QPainter>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <utility>

#include "toolkit/event_relay.h"
#include "toolkit/qt/qt_convert.h"
#include "toolkit/qt/qt_focus_ring.h"
#include "toolkit/qt/startup/qt_start_failure.h"
#include "toolkit/sunken_edge.h"

namespace tk::qt {

void RefuseUndrawableScale(double ratio, int logical_width, int logical_height) {
  const double bytes = logical_width * ratio * logical_height * ratio * 4;
  const bool number = std::isfinite(ratio) && ratio > 0;
  if (number && bytes <= std::numeric_limits<std::int32_t>::max()) {
    return;
  }
  std::string settings;
  for (const char* name : {"QT_SCALE_FACTOR", "QT_SCREEN_SCALE_FACTORS"}) {
    if (const std::string value = Variable(name); !value.empty()) {
      settings += (settings.empty() ? " (" : ", ") + std::string(name) + "=" + value;
    }
  }
  CannotStart("the screen's scale (" + QString::number(ratio).toStdString() + ") " +
              (number ? "makes the window too large to draw" : "is no number above 0") + settings +
              (settings.empty() ? "" : ")"));
}

QtSurfaceControl::QtSurfaceControl(QWidget* parent, const ControlDesign& design, int id,
                                   EventRelay& relay, const QFont& font)
    : QWidget(parent),
      border_(design.border),
      role_(design.role),
      access_key_(design.access_key),
      id_(id),
      relay_(relay) {
  setObjectName(QString::fromLatin1(design.name.data(), static_cast<int>(design.name.size())));
  setAccessibleName(Latin1(design.accessible_name));
  setGeometry(TwipsRect(design.left, design.top, design.width, design.height));
  setFont(font);
  setFocusPolicy(design.takes_focus ? Qt::StrongFocus : Qt::NoFocus);
  setMouseTracking(true);
  // We paint every pixel ourselves; Qt need not fill anything first.
  setAttribute(Qt::WA_OpaquePaintEvent);
  EnsureStore();
}

void QtSurfaceControl::ClickForAssistiveTechnology() { relay_.sink->Click(id_); }

void QtSurfaceControl::EnsureStore() {
  const qreal ratio = devicePixelRatioF();
  const PixelSize inner = InnerSize();
  if (store_.isNull()) {  // at the start: a scale no store can be had at is the cause
    RefuseUndrawableScale(ratio, inner.width, inner.height);
  }
  const QSize device(DeviceOfLogicalNearest(inner.width, ratio),
                     DeviceOfLogicalNearest(inner.height, ratio));
  if (!store_.isNull() && store_.size() == device && ratio == ratio_) {
    return;
  }
  // Made before the old one goes: a store that cannot be had while the program runs leaves
  // the surface drawing on the one it has, at its scale.
  QImage store(device, QImage::Format_RGB32);
  if (store.isNull()) {
    if (store_.isNull()) {
      CannotStart("no memory for a drawing surface of " + std::to_string(device.width()) + "x" +
                  std::to_string(device.height()) + " pixels");
    }
    return;
  }
  ratio_ = ratio;
  store_ = std::move(store);
  store_.fill(Qt::black);
}

PixelSize QtSurfaceControl::OuterSize() const { return {width(), height()}; }

PixelSize QtSurfaceControl::InnerSize() const { return InsideBorder(OuterSize(), border_); }

// Edges are rounded one by one, so rectangles that meet in logical pixels meet in device
// pixels too and never overlap: an inverted pixel is inverted once.
QRect QtSurfaceControl::ToDevice(PixelRect rect) const {
  auto edge = [this](int logical) { return DeviceOfLogicalNearest(logical, ratio_); };
  return {QPoint(edge(rect.left), edge(rect.top)),
          QPoint(edge(rect.right) - 1, edge(rect.bottom) - 1)};
}

// Solid fills and inversions write the store's pixels directly: a box is four of them, and a
// painter for each would cost more than the pixels.
template <typename Change>
void QtSurfaceControl::ForEachDevicePixel(QRect device, Change change) {
  device = device.intersected(store_.rect());
  for (int y = device.top(); y <= device.bottom(); ++y) {
    auto* row = reinterpret_cast<QRgb*>(store_.scanLine(y));
    for (int x = device.left(); x <= device.right(); ++x) {
      row[x] = change(row[x]);
    }
  }
  update();
}

template <typename Change>
void QtSurfaceControl::ForEachPixel(PixelRect rect, Change change) {
  ForEachDevicePixel(ToDevice(rect), change);
}

void QtSurfaceControl::InvertDevice(PixelRect device) {
  ForEachDevicePixel(
      QRect(QPoint(device.left, device.top), QPoint(device.right - 1, device.bottom - 1)),
      [](QRgb pixel) { return pixel ^ 0x00FFFFFFU; });
}

void QtSurfaceControl::Fill(PixelRect rect, Color color) {
  const QRgb value = qRgb(RedOf(color), GreenOf(color), BlueOf(color));
  ForEachPixel(rect, [value](QRgb /*pixel*/) { return value; });
}

PixelSize QtSurfaceControl::MeasureText(std::string_view text) const {
  const QFontMetrics metrics(font());
  return {metrics.horizontalAdvance(Latin1(text)), metrics.height()};
}

void QtSurfaceControl::DrawText(int x, int y, std::string_view text, Color color) {
  QPainter painter(&store_);
  painter.scale(ratio_, ratio_);
  painter.setFont(font());
  painter.setPen(ToQColor(color));
  const QFontMetrics metrics(font());
  painter.drawText(QPoint(x, y + metrics.ascent()), Latin1(text));
  update();
}

void QtSurfaceControl::paintEvent(QPaintEvent* /*event*/) {
  QPainter painter(this);
  if (!painter.isActive()) {
    return;
  }
  PaintBorder(painter);
  const int b = BorderWidth();
  const PixelSize inner = InnerSize();
  painter.drawImage(QRectF(b, b, inner.width, inner.height), store_);
  if (ring_) {
    PaintFocusRing(painter, *ring_, devicePixelRatioF());
  }
}

void QtSurfaceControl::ShowFocusRing(std::optional<QRect> ring) {
  if (ring != ring_) {
    ring_ = ring;
    update();
  }
}

// The border, in the device pixels the portable rule gives.
void QtSurfaceControl::PaintBorder(QPainter& painter) const {
  if (border_ == Border::None) {
    return;
  }
  const qreal one = 1.0 / devicePixelRatioF();
  for (const EdgeBand& band : SunkenEdge(OuterSize(), devicePixelRatioF())) {
    const PixelRect& d = band.device;
    painter.fillRect(
        QRectF(d.left * one, d.top * one, (d.right - d.left) * one, (d.bottom - d.top) * one),
        ToQColor(band.color));
  }
}

// The pointer where it really is, in logical pixels of this widget. For an event from the
// window system Qt rounds the widget's position to whole logical pixels, which at a scale of 2
// moves it half a pixel; its position in the window is exact. An event made in the program
// (a test's) may carry no position in the window: its own position is taken as exact.
QPointF QtSurfaceControl::Exact(const QMouseEvent* event) const {
  const QPointF in_window = event->scenePosition() - QPointF(mapTo(window(), QPoint(0, 0)));
  const QPointF rounding = in_window - event->position();
  const bool agrees = std::abs(rounding.x()) <= 1 && std::abs(rounding.y()) <= 1;
  return agrees ? in_window : event->position();
}

bool QtSurfaceControl::Inside(QPointF exact) const {
  return exact.x() >= 0 && exact.y() >= 0 && exact.x() < width() && exact.y() < height();
}

void QtSurfaceControl::mousePressEvent(QMouseEvent* event) {
  const QPointF exact = Exact(event);
  clicks_.Press(ButtonOf(event->button()), Inside(exact));
  const QPointF at = exact - QPointF(BorderWidth(), BorderWidth());
  relay_.sink->MouseDown(id_, ButtonOf(event->button()), ShiftMask(event->modifiers()),
                         TwipsOfLogicalDown(at.x()), TwipsOfLogicalDown(at.y()));
}

void QtSurfaceControl::mouseMoveEvent(QMouseEvent* event) {
  const QPointF at = Exact(event) - QPointF(BorderWidth(), BorderWidth());
  relay_.sink->MouseMove(id_, ButtonsHeld(event->buttons()), ShiftMask(event->modifiers()),
                         TwipsOfLogicalDown(at.x()), TwipsOfLogicalDown(at.y()));
}

void QtSurfaceControl::mouseReleaseEvent(QMouseEvent* event) {
  const QPointF exact = Exact(event);
  const bool click = clicks_.Release(ButtonOf(event->button()), Inside(exact));
  const QPointF at = exact - QPointF(BorderWidth(), BorderWidth());
  relay_.sink->MouseUp(id_, ButtonOf(event->button()), ShiftMask(event->modifiers()),
                       TwipsOfLogicalDown(at.x()), TwipsOfLogicalDown(at.y()));
  if (click) {
    relay_.sink->Click(id_);
  }
}

}  // namespace tk::qt
