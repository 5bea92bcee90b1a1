#include "app/qt/qt_surface_widget.h"

#include <QMouseEvent>
#include <QPainter>
#include <cmath>
#include <string>
#include <utility>

#include "app/event_relay.h"
#include "app/qt/qt_convert.h"
#include "app/qt/qt_focus_ring.h"
#include "app/qt/qt_startup.h"
#include "app/sunken_edge.h"

namespace tk::qt {

SurfaceWidget::SurfaceWidget(QWidget* parent, const ControlDesign& design, int id,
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

void SurfaceWidget::ClickForAssistiveTechnology() { relay_.sink->Click(id_); }

void SurfaceWidget::EnsureStore() {
  const qreal ratio = devicePixelRatioF();
  const PixelSize inner = InnerSize();
  if (store_.isNull()) {  // at the start: a scale no store can be had at is the cause
    RefuseUndrawableScale(ratio, inner.width, inner.height);
  }
  const QSize device(DeviceOfLogical(inner.width, ratio), DeviceOfLogical(inner.height, ratio));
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

PixelSize SurfaceWidget::OuterSize() const { return {width(), height()}; }

PixelSize SurfaceWidget::InnerSize() const {
  return {width() - 2 * BorderWidth(), height() - 2 * BorderWidth()};
}

// Edges are rounded one by one, so rectangles that meet in logical pixels meet in device
// pixels too and never overlap: an inverted pixel is inverted once.
QRect SurfaceWidget::ToDevice(PixelRect rect) const {
  auto edge = [this](int logical) { return DeviceOfLogical(logical, ratio_); };
  return {QPoint(edge(rect.left), edge(rect.top)),
          QPoint(edge(rect.right) - 1, edge(rect.bottom) - 1)};
}

// Solid fills and inversions write the store's pixels directly: a box is four of them, and a
// painter for each would cost more than the pixels.
template <typename Change>
void SurfaceWidget::ForEachDevicePixel(QRect device, Change change) {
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
void SurfaceWidget::ForEachPixel(PixelRect rect, Change change) {
  ForEachDevicePixel(ToDevice(rect), change);
}

void SurfaceWidget::InvertDevice(PixelRect device) {
  ForEachDevicePixel(
      QRect(QPoint(device.left, device.top), QPoint(device.right - 1, device.bottom - 1)),
      [](QRgb pixel) { return pixel ^ 0x00FFFFFFU; });
}

void SurfaceWidget::Fill(PixelRect rect, Color color) {
  const QRgb value = qRgb(RedOf(color), GreenOf(color), BlueOf(color));
  ForEachPixel(rect, [value](QRgb /*pixel*/) { return value; });
}

// Every channel becomes 255 minus its value.
void SurfaceWidget::Invert(PixelRect rect) {
  ForEachPixel(rect, [](QRgb pixel) { return pixel ^ 0x00FFFFFFU; });
}

PixelSize SurfaceWidget::MeasureText(std::string_view text) const {
  const QFontMetrics metrics(font());
  return {metrics.horizontalAdvance(Latin1(text)), metrics.height()};
}

void SurfaceWidget::DrawText(int x, int y, std::string_view text, Color color) {
  QPainter painter(&store_);
  painter.scale(ratio_, ratio_);
  painter.setFont(font());
  painter.setPen(ToQColor(color));
  const QFontMetrics metrics(font());
  painter.drawText(QPoint(x, y + metrics.ascent()), Latin1(text));
  update();
}

void SurfaceWidget::paintEvent(QPaintEvent* /*event*/) {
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

void SurfaceWidget::SetFocusRing(std::optional<QRect> ring) {
  if (ring != ring_) {
    ring_ = ring;
    update();
  }
}

// The border, in the device pixels the portable rule gives.
void SurfaceWidget::PaintBorder(QPainter& painter) const {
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
QPointF SurfaceWidget::Exact(const QMouseEvent* event) const {
  const QPointF in_window = event->scenePosition() - QPointF(mapTo(window(), QPoint(0, 0)));
  const QPointF rounding = in_window - event->position();
  const bool agrees = std::abs(rounding.x()) <= 1 && std::abs(rounding.y()) <= 1;
  return agrees ? in_window : event->position();
}

bool SurfaceWidget::Inside(QPointF exact) const {
  return exact.x() >= 0 && exact.y() >= 0 && exact.x() < width() && exact.y() < height();
}

void SurfaceWidget::mousePressEvent(QMouseEvent* event) {
  const QPointF exact = Exact(event);
  clicks_.Press(ButtonOf(event->button()), Inside(exact));
  const QPointF at = exact - QPointF(BorderWidth(), BorderWidth());
  relay_.sink->MouseDown(id_, ButtonOf(event->button()), ShiftOf(event->modifiers()),
                         ToTwips(at.x()), ToTwips(at.y()));
}

void SurfaceWidget::mouseMoveEvent(QMouseEvent* event) {
  const QPointF at = Exact(event) - QPointF(BorderWidth(), BorderWidth());
  relay_.sink->MouseMove(id_, ButtonsOf(event->buttons()), ShiftOf(event->modifiers()),
                         ToTwips(at.x()), ToTwips(at.y()));
}

void SurfaceWidget::mouseReleaseEvent(QMouseEvent* event) {
  const QPointF exact = Exact(event);
  const bool click = clicks_.Release(ButtonOf(event->button()), Inside(exact));
  const QPointF at = exact - QPointF(BorderWidth(), BorderWidth());
  relay_.sink->MouseUp(id_, ButtonOf(event->button()), ShiftOf(event->modifiers()), ToTwips(at.x()),
                       ToTwips(at.y()));
  if (click) {
    relay_.sink->Click(id_);
  }
}

}  // namespace tk::qt
