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

inline QRect TwipsRect(int left, int top, int width, int height) {
  return {PixelsOf(left), PixelsOf(top), PixelsOf(width), PixelsOf(height)};
}

// A pointer position, exact in logical pixels (device pixels over the device pixel ratio),
// reaches the program in whole twips, rounded down. At scale 1 that is the top-left corner of
// its pixel.
inline float ToTwips(qreal logical) {
  constexpr qreal kLeeway = 1e-6;  // 7 device pixels at 1.25 are 84 twips, not 83.99999
  return static_cast<float>(std::floor((logical * kTwipsPerPixel) + kLeeway));
}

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
