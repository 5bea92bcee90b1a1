// The drawing state every surface shares (colours, drawing mode, text position) and the
// operations on it, written once over the few pixel primitives a backend provides.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "toolkit/design.h"
#include "toolkit/toolkit.h"

namespace tk {

// A rectangle of logical pixels in a surface's drawing area: columns left..right-1 and rows
// top..bottom-1.
struct PixelRect {
  int left = 0, top = 0, right = 0, bottom = 0;
  bool operator==(const PixelRect&) const = default;
};

struct PixelSize {
  int width = 0, height = 0;
};

// The drawing area of a control of `outer` size: inside its border, on every side.
constexpr PixelSize InsideBorder(PixelSize outer, Border border) {
  return {outer.width - 2 * BorderPixels(border), outer.height - 2 * BorderPixels(border)};
}

// What a backend gives for one drawing surface. Coordinates are logical pixels with the origin
// at the top-left corner of the drawing area. Every drawing shows on screen without a Paint.
class PixelPort {
 public:
  virtual ~PixelPort() = default;
  virtual PixelSize OuterSize() const = 0;
  virtual PixelSize InnerSize() const = 0;
  virtual void Fill(PixelRect rect, Color color) = 0;
  // Device pixels to the logical pixel, and inverting a rectangle given in device pixels (every
  // channel becomes 255 minus its value); at a scale of 1 device and logical pixels are one.
  virtual double DeviceScale() const { return 1.0; }
  virtual void InvertDevice(PixelRect device) = 0;
  // The one-pixel outline of `box`, filled with `color`, or inverted when there is none. An
  // inverted outline (the swatches' mark) is laid out in device pixels, so that its four sides
  // are equally thick at any scale. A filled one keeps to the edges of its logical pixels, so
  // that nested outlines (the copy button's shading) cover their area without a gap.
  void Outline(PixelRect box, std::optional<Color> color);
  virtual PixelSize MeasureText(std::string_view text) const = 0;
  virtual void DrawText(int x, int y, std::string_view text, Color color) = 0;  // top-left
};

// The sides of the one-pixel outline of `box`, at `scale` device pixels to the logical pixel,
// in device pixels: every side is round(scale) thick, all four alike, and they meet without
// overlapping, so an inverted outline inverts each pixel once. A box one pixel high or wide is
// a single line.
std::vector<PixelRect> OutlineSides(PixelRect box, double scale);

class Canvas final : public Surface {
 public:
  Canvas(PixelPort& pixels, DrawMode mode, Color back_color, Color fore_color);

  float Width() const override;
  float Height() const override;
  float ScaleWidth() const override;
  float ScaleHeight() const override;
  void SetBackColor(Color color) override;
  void SetForeColor(Color color) override;
  void Cls() override;
  void Line(float x1, float y1, float x2, float y2,
            std::optional<Color> color = std::nullopt) override;
  void SetCurrentX(float x) override { current_x_ = x; }
  void SetCurrentY(float y) override { current_y_ = y; }
  float TextWidth(std::string_view text) const override;
  float TextHeight(std::string_view text) const override;
  void Print(std::string_view text) override;

  // The platform's refill before a repaint: the background, with the drawing state kept.
  void FillBackground();

  Color BackColor() const { return back_color_; }
  float CurrentX() const { return current_x_; }
  float CurrentY() const { return current_y_; }

 private:
  PixelPort& pixels_;
  DrawMode mode_;
  Color back_color_;
  Color fore_color_;
  float current_x_ = 0;
  float current_y_ = 0;
};

}  // namespace tk
