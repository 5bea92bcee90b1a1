/*
 * Draws in twips on a surface that counts in pixels: coordinates are rounded on the way in, and
 * sizes are multiplied back on the way out. Cls, Line and Print share a current position, kept in
 * twips; Line and Cls set it, and Print starts from it and moves it on. Outlines go through Draw,
 * which obeys the draw mode, while background fills and text do not.
 */
#include "app/canvas.h"

#include <algorithm>
#include <cmath>

namespace tk {

namespace {
float PixelsToTwips(int pixels) { return static_cast<float>(pixels * kTwipsPerPixel); }
}  // namespace

int TwipsToPixels(float twips) {
  // Floor after adding a half rounds to the nearest pixel on both sides of zero: -1.2 pixels gives
  // floor(-0.7) = -1, where a bare cast would give 0.
  return static_cast<int>(std::floor(twips / static_cast<float>(kTwipsPerPixel) + 0.5F));
}

Canvas::Canvas(SurfacePixels& pixels, DrawMode mode, Color back_color, Color fore_color)
    : pixels_(pixels), mode_(mode), back_color_(back_color), fore_color_(fore_color) {}

float Canvas::Width() const { return PixelsToTwips(pixels_.OuterSize().width); }
float Canvas::Height() const { return PixelsToTwips(pixels_.OuterSize().height); }
float Canvas::ScaleWidth() const { return PixelsToTwips(pixels_.InnerSize().width); }
float Canvas::ScaleHeight() const { return PixelsToTwips(pixels_.InnerSize().height); }

// A new background shows at once, as if the surface had been cleared.
void Canvas::SetBackColor(Color color) {
  back_color_ = color;
  Cls();
}

void Canvas::SetForeColor(Color color) { fore_color_ = color; }

void Canvas::FillBackground() {
  const PixelSize size = pixels_.InnerSize();
  // Fills directly, not through Draw, so a surface in Invert mode still gets its real background.
  // The current position stays put, unlike in Cls.
  pixels_.Fill({0, 0, size.width, size.height}, back_color_);
}

void Canvas::Cls() {
  FillBackground();
  current_x_ = 0;
  current_y_ = 0;
}

// The outline is split into four rectangles that never overlap, so that in invert mode every
// pixel of it is inverted exactly once.
void Canvas::Line(float x1, float y1, float x2, float y2, std::optional<Color> color) {
  const int left = std::min(TwipsToPixels(x1), TwipsToPixels(x2));
  const int right = std::max(TwipsToPixels(x1), TwipsToPixels(x2));
  const int top = std::min(TwipsToPixels(y1), TwipsToPixels(y2));
  const int bottom = std::max(TwipsToPixels(y1), TwipsToPixels(y2));
  const Color pen = color.value_or(fore_color_);

  // Right and bottom edges are exclusive, hence the + 1. Pixel corners (2,2) and (5,6) give
  // {2,2,6,3}, {2,6,6,7}, {2,3,3,6} and {5,3,6,6}.
  Draw({left, top, right + 1, top + 1}, pen);
  // With a single row, the bottom edge would be the top one again and invert it back.
  if (bottom > top) {
    Draw({left, bottom, right + 1, bottom + 1}, pen);
  }
  if (bottom - top > 1) {
    Draw({left, top + 1, left + 1, bottom}, pen);
    if (right > left) {
      Draw({right, top + 1, right + 1, bottom}, pen);
    }
  }
  current_x_ = x2;
  current_y_ = y2;
}

void Canvas::Draw(PixelRect rect, Color color) {
  if (mode_ == DrawMode::Invert) {
    pixels_.Invert(rect);
  } else {
    pixels_.Fill(rect, color);
  }
}

float Canvas::TextWidth(std::string_view text) const {
  return PixelsToTwips(pixels_.MeasureText(text).width);
}

float Canvas::TextHeight(std::string_view text) const {
  return PixelsToTwips(pixels_.MeasureText(text).height);
}

void Canvas::Print(std::string_view text) {
  pixels_.DrawText(TwipsToPixels(current_x_), TwipsToPixels(current_y_), text, fore_color_);
  // Returns to the left edge, not to the x where this text began.
  current_x_ = 0;
  current_y_ += TextHeight(text);
}

}  // namespace tk
