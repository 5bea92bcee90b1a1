/*
 * Turns drawing calls in twips into pixel calls on a PixelPort, and keeps the colours and the text
 * position between them. Sizes are asked of the port at each call and not stored, so they follow
 * the surface. Line and Print move the text position, which the next Print starts from; Cls, and
 * with it a new background colour, puts it back at the origin.
 */
#include "toolkit/canvas.h"

#include <algorithm>
#include <cmath>

namespace tk {

// For a box of 3 by 3 pixels at scale 1, the top is row 0 and the bottom row 2, both three pixels
// long, and the left and right sides are the single pixels left in row 1. That makes eight pixels,
// with the centre untouched.
std::vector<PixelRect> OutlineSides(PixelRect box, double scale) {
  const int thick = std::max(1, static_cast<int>(std::lround(scale)));
  auto edge = [scale](int logical) { return DeviceOfLogicalNearest(logical, scale); };
  // Where the first and the last column and row of the outline start.
  const int left = edge(box.left);
  const int top = edge(box.top);
  // The far side starts at least one thickness after the near one, so rounding cannot make them
  // overlap, which would invert the shared pixels back. In a box one pixel wide `right` equals
  // `left`, which later drops the right side.
  const int right = box.right - box.left > 1 ? std::max(edge(box.right - 1), left + thick) : left;
  const int bottom = box.bottom - box.top > 1 ? std::max(edge(box.bottom - 1), top + thick) : top;

  // The top and bottom sides own the corners; the upright sides fit between them.
  std::vector<PixelRect> sides{{left, top, right + thick, top + thick}};
  if (bottom > top) {
    sides.push_back({left, bottom, right + thick, bottom + thick});
  }
  // When the bottom side starts right below the top one, no rows are left for upright sides.
  if (bottom > top + thick) {
    sides.push_back({left, top + thick, left + thick, bottom});
    if (right > left) {
      sides.push_back({right, top + thick, right + thick, bottom});
    }
  }
  return sides;
}

void PixelPort::Outline(PixelRect box, std::optional<Color> color) {
  if (color) {
    for (const PixelRect& side : OutlineSides(box, 1.0)) {
      Fill(side, *color);
    }
    return;
  }
  // Without a colour the sides are already in device pixels, so they must go to InvertDevice and
  // not to Invert, which takes logical ones.
  for (const PixelRect& side : OutlineSides(box, DeviceScale())) {
    InvertDevice(side);
  }
}

Canvas::Canvas(PixelPort& pixels, DrawMode mode, Color back_color, Color fore_color)
    : pixels_(pixels), mode_(mode), back_color_(back_color), fore_color_(fore_color) {}

float Canvas::Width() const { return TwipsOfPixels(pixels_.OuterSize().width); }
float Canvas::Height() const { return TwipsOfPixels(pixels_.OuterSize().height); }
float Canvas::ScaleWidth() const { return TwipsOfPixels(pixels_.InnerSize().width); }
float Canvas::ScaleHeight() const { return TwipsOfPixels(pixels_.InnerSize().height); }

// A new background shows at once, as if the surface had been cleared.
void Canvas::SetBackColor(Color color) {
  back_color_ = color;
  Cls();
}

void Canvas::SetForeColor(Color color) { fore_color_ = color; }

void Canvas::FillBackground() {
  const PixelSize size = pixels_.InnerSize();
  pixels_.Fill({0, 0, size.width, size.height}, back_color_);
}

void Canvas::Cls() {
  FillBackground();
  current_x_ = 0;
  current_y_ = 0;
}

// The box's columns run from the left to the right corner and its rows from the top to the
// bottom corner, both included.
void Canvas::Line(float x1, float y1, float x2, float y2, std::optional<Color> color) {
  // The corners may come in any order, so they are sorted here; the box then adds 1 because
  // PixelRect leaves out its right and bottom edges.
  const int left = std::min(PixelsOfTwipsNearest(x1), PixelsOfTwipsNearest(x2));
  const int right = std::max(PixelsOfTwipsNearest(x1), PixelsOfTwipsNearest(x2));
  const int top = std::min(PixelsOfTwipsNearest(y1), PixelsOfTwipsNearest(y2));
  const int bottom = std::max(PixelsOfTwipsNearest(y1), PixelsOfTwipsNearest(y2));
  const PixelRect box{left, top, right + 1, bottom + 1};
  if (mode_ == DrawMode::Invert) {
    // Inverting ignores the colour given, and drawing the same box a second time restores what was
    // there.
    pixels_.Outline(box, std::nullopt);
  } else {
    pixels_.Outline(box, color.value_or(fore_color_));
  }
  // The position becomes the second corner as the caller gave it, not the sorted one.
  current_x_ = x2;
  current_y_ = y2;
}

float Canvas::TextWidth(std::string_view text) const {
  return TwipsOfPixels(pixels_.MeasureText(text).width);
}

float Canvas::TextHeight(std::string_view text) const {
  return TwipsOfPixels(pixels_.MeasureText(text).height);
}

void Canvas::Print(std::string_view text) {
  pixels_.DrawText(PixelsOfTwipsNearest(current_x_), PixelsOfTwipsNearest(current_y_), text,
                   fore_color_);
  // The next text starts at the left edge, so a caller that wants another column must set X before
  // each Print.
  current_x_ = 0;
  current_y_ += TextHeight(text);
}

}  // namespace tk
