// Conversions between the toolkit layer's plain values and Qt's.
#pragma once

#include <QColor>
#include <QRect>
#include <QString>
#include <cmath>
#include <string_view>

#include "app/toolkit.h"

namespace tk::qt {

inline QString Latin1(std::string_view text) {
  return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

inline QColor ToQColor(Color color) { return {RedOf(color), GreenOf(color), BlueOf(color)}; }

// Qt lays out in logical pixels and scales them itself: a design's rectangle at a scale of 1.
inline QRect TwipsRect(int left, int top, int width, int height) {
  return {DeviceOfTwips(left, 1.0), DeviceOfTwips(top, 1.0), DeviceOfTwips(width, 1.0),
          DeviceOfTwips(height, 1.0)};
}

// Qt gives pointer positions exact in logical pixels.
inline float ToTwips(qreal logical) { return PointerTwips(logical); }

inline std::int16_t ButtonsOf(Qt::MouseButtons buttons) {
  std::int16_t mask = 0;
  if ((buttons & Qt::LeftButton) != 0) {
    mask |= kLeftButton;
  }
  if ((buttons & Qt::RightButton) != 0) {
    mask |= kRightButton;
  }
  if ((buttons & Qt::MiddleButton) != 0) {
    mask |= kMiddleButton;
  }
  return mask;
}

inline std::int16_t ButtonOf(Qt::MouseButton button) { return ButtonsOf(button); }

inline std::int16_t ShiftOf(Qt::KeyboardModifiers modifiers) {
  std::int16_t mask = 0;
  if ((modifiers & Qt::ShiftModifier) != 0) {
    mask |= kShiftKey;
  }
  if ((modifiers & Qt::ControlModifier) != 0) {
    mask |= kCtrlKey;
  }
  if ((modifiers & Qt::AltModifier) != 0) {
    mask |= kAltKey;
  }
  return mask;
}

}  // namespace tk::qt
