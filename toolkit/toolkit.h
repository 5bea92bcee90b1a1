// The toolkit layer: the few operations the program performs on its window and controls.
//
// Everything here is portable. No platform header is included and no platform type appears;
// each backend (toolkit/qt/, ...) implements these interfaces for its own windowing system.
// Positions and sizes are twips (1/1440 inch, 15 to a logical pixel; the units are below);
// colours are packed 0x00BBGGRR values.
//
// Where an event goes. A backend turns its platform's input (a press, a key, an expose) into
// the terms here, with the shared rules deciding what it means (keys.h: what a key clicks;
// click_tracker.h: what a click is; focus_cue.h; draw_window.h: the redraw order), and hands it
// to the window's EventRelay (event_relay.h). The relay's sink is the window's AnnouncingSink
// (announcing_sink.h), which passes it to the program's EventSink, Form1, and then tells a
// screen reader what changed. The program answers through Surface, RadioButton and Clipboard.
// The relay, the announcer and the order of a window's life are the window core's
// (form_host.h), which each backend's window is, over its own WindowPort (window_port.h).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tk {

using Color = std::uint32_t;  // 0x00BBGGRR: red in the low byte
using Flag = std::int16_t;    // 0 is false, -1 is true
inline constexpr Flag True = -1;
inline constexpr Flag False = 0;

// Units. Twips (15 to a logical pixel) are the program's; logical pixels (a 96th of an inch)
// are the design's grid; device pixels are the screen's, `scale` to the logical pixel (dots
// per inch over 96). Each conversion is named X-of-Y, and by how it rounds when it must:
// Nearest, or Down (towards the top-left: a pointer's position is the pixel it is in).
inline constexpr int kTwipsPerPixel = 15;
constexpr float TwipsOfPixels(int logical_pixels) {
  return static_cast<float>(logical_pixels * kTwipsPerPixel);
}
// A design's twips, which are never negative.
constexpr int PixelsOfTwipsDown(int twips) { return twips / kTwipsPerPixel; }
int PixelsOfTwipsNearest(float twips);  // to the nearest pixel edge
// A logical position (a pixel edge, or a design's twips) in device pixels, and a size back.
int DeviceOfLogicalNearest(double logical, double scale);
int LogicalOfDeviceNearest(int device, double scale);
int DeviceOfTwipsNearest(int twips, double scale);
// A pointer's position, exact in logical pixels or a whole device pixel's, in whole twips: at
// a scale of 1 the top-left corner of its pixel.
float TwipsOfLogicalDown(double logical);
float TwipsOfDeviceDown(int device, double scale);

// A logical pixel is a 96th of an inch: a screen of `dots_per_inch` has this scale.
inline constexpr int kLogicalDotsPerInch = 96;
double ScaleOfDotsPerInch(int dots_per_inch);
// A font of `points` (72 to the inch) is this many pixels high, to the nearest, on a screen of
// `dots_per_inch`.
int FontPixelHeight(float points, int dots_per_inch);

// Colour composition: red + 256 * green + 65536 * blue, each component 0 to 255.
constexpr Color Rgb(int red, int green, int blue) {
  return static_cast<Color>(red) + 256U * static_cast<Color>(green) +
         65536U * static_cast<Color>(blue);
}
constexpr int RedOf(Color c) { return static_cast<int>(c & 0xFFU); }
constexpr int GreenOf(Color c) { return static_cast<int>((c >> 8U) & 0xFFU); }
constexpr int BlueOf(Color c) { return static_cast<int>((c >> 16U) & 0xFFU); }

// How a drawing surface combines what it draws with the pixels already there.
enum class DrawMode : std::int16_t {
  Invert = 6,    // each pixel drawn becomes its inverse; the pen colour is ignored
  CopyPen = 13,  // the pen colour replaces the pixels
};

// Code to text: the one-character string with the given character code, 0 to 255; the empty
// string for any other code.
std::string Chr(std::int32_t code);

// A drawing surface: a child control the program paints on. It keeps no picture of its own;
// when the platform must show it again it is refilled with its background and gets Paint.
class Surface {
 public:
  virtual ~Surface() = default;

  virtual float Width() const = 0;  // outer size
  virtual float Height() const = 0;
  virtual float ScaleWidth() const = 0;  // the drawing area inside the border
  virtual float ScaleHeight() const = 0;

  virtual void SetBackColor(Color color) = 0;
  virtual void SetForeColor(Color color) = 0;

  // Fills the whole drawing area with the background colour.
  virtual void Cls() = 0;
  // The box form of Line: the rectangle with corners (x1, y1) and (x2, y2), one pixel wide,
  // in `color` or else the foreground colour, combined by the surface's drawing mode.
  virtual void Line(float x1, float y1, float x2, float y2,
                    std::optional<Color> color = std::nullopt) = 0;

  virtual void SetCurrentX(float x) = 0;
  virtual void SetCurrentY(float y) = 0;
  virtual float TextWidth(std::string_view text) const = 0;
  virtual float TextHeight(std::string_view text) const = 0;
  // Draws the text at the current position in the foreground colour, nothing filled behind
  // it, then moves the position to the start of the next line.
  virtual void Print(std::string_view text) = 0;
};

class RadioButton {
 public:
  virtual ~RadioButton() = default;
  virtual Flag Value() const = 0;  // True when it is the selected one of its group
};

class Clipboard {
 public:
  virtual ~Clipboard() = default;
  virtual void Clear() = 0;                         // empties every format
  virtual void SetText(std::string_view text) = 0;  // the default text format
};

// Mouse button mask bits, as handed to the mouse events.
inline constexpr std::int16_t kLeftButton = 1;
inline constexpr std::int16_t kRightButton = 2;
inline constexpr std::int16_t kMiddleButton = 4;
// Shift mask bits, as handed to the mouse events.
inline constexpr std::int16_t kShiftKey = 1;
inline constexpr std::int16_t kCtrlKey = 2;
inline constexpr std::int16_t kAltKey = 4;

// The window itself, as an event source, has this control id.
inline constexpr int kWindowId = -1;

// What a backend delivers, translated from its native events. Control ids are the indices of
// the window's design table (see design.h). Every event has an empty default: an event the
// program does not route reaches no code.
class EventSink {
 public:
  virtual ~EventSink() = default;
  virtual void Load() {}
  virtual void Paint(int /*control*/) {}
  virtual void Click(int /*control*/) {}
  virtual void MouseDown(int /*control*/, std::int16_t /*button*/, std::int16_t /*shift*/,
                         float /*x*/, float /*y*/) {}
  virtual void MouseMove(int /*control*/, std::int16_t /*button*/, std::int16_t /*shift*/,
                         float /*x*/, float /*y*/) {}
  virtual void MouseUp(int /*control*/, std::int16_t /*button*/, std::int16_t /*shift*/,
                       float /*x*/, float /*y*/) {}
  virtual void KeyPress(std::int16_t& /*key_ascii*/) {}
  // Not an event: what assistive technology asks of a control that is one of a set of choices
  // (a swatch): whether it is the chosen one.
  virtual bool IsChosen(int /*control*/) const { return false; }
};

// A top-level window built by a backend from a design table.
class Window {
 public:
  virtual ~Window() = default;
  virtual Surface& SurfaceAt(int control) = 0;
  virtual RadioButton& RadioAt(int control) = 0;
  virtual Clipboard& SystemClipboard() = 0;
  // Raises Load on `sink`, shows the window and delivers its events to `sink` until it is
  // closed. Returns the program's exit status.
  virtual int Run(EventSink& sink) = 0;
};

}  // namespace tk
