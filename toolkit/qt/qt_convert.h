// Conversions between the toolkit layer's plain values and Qt's.
#pragma once

#include <QColor>
#include <QKeyEvent>
#include <QRect>
#include <QString>
#include <cmath>
#include <string_view>

#include "toolkit/keys.h"
#include "toolkit/toolkit.h"

namespace tk::qt {

inline QString Latin1(std::string_view text) {
  return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

inline QColor ToQColor(Color color) { return {RedOf(color), GreenOf(color), BlueOf(color)}; }

// Qt lays out in logical pixels and scales them itself: a design's rectangle at a scale of 1.
inline QRect TwipsRect(int left, int top, int width, int height) {
  return {DeviceOfTwipsNearest(left, 1.0), DeviceOfTwipsNearest(top, 1.0),
          DeviceOfTwipsNearest(width, 1.0), DeviceOfTwipsNearest(height, 1.0)};
}

// The buttons held, or the one a press or release is of.
inline std::int16_t ButtonsHeld(Qt::MouseButtons buttons) {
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

inline std::int16_t ButtonOf(Qt::MouseButton button) { return ButtonsHeld(button); }

// The shift mask of the mouse events.
inline std::int16_t ShiftMask(Qt::KeyboardModifiers modifiers) {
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

// The modifiers held with a key (toolkit/keys.h); the keypad's is none.
inline std::int16_t KeyModifiersOf(Qt::KeyboardModifiers modifiers) {
  return static_cast<std::int16_t>(ShiftMask(modifiers) |
                                   ((modifiers & Qt::MetaModifier) != 0 ? kOtherModifier : 0));
}

// The keys the portable rules tell apart (toolkit/keys.h).
inline Key KeyOf(const QKeyEvent& event) {
  switch (event.key()) {
    case Qt::Key_Space:
      return Key::Space;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      return Key::Enter;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
      return Key::Tab;
    case Qt::Key_Down:
    case Qt::Key_Right:
      return Key::NextArrow;
    case Qt::Key_Up:
    case Qt::Key_Left:
      return Key::PreviousArrow;
    default:
      return Key::Other;
  }
}

}  // namespace tk::qt
