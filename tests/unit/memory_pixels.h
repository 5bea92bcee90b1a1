// An in-memory bitmap behind a drawing surface, for checking pixels without any platform.
// Text is drawn as a filled box of 6 x 13 pixels per character, so positions are checkable.
#pragma once

#include <algorithm>
#include <vector>

#include "toolkit/canvas.h"

namespace testing_toolkit {

class MemoryPixels final : public tk::PixelPort {
 public:
  MemoryPixels(int width, int height, int border)
      : width_(width),
        height_(height),
        border_(border),
        pixels_(static_cast<std::size_t>((width - 2 * border) * (height - 2 * border)), 0) {}

  tk::PixelSize OuterSize() const override { return {width_, height_}; }
  tk::PixelSize InnerSize() const override { return {width_ - 2 * border_, height_ - 2 * border_}; }
  void Fill(tk::PixelRect rect, tk::Color color) override {
    ForEachRow(rect, [color](tk::Color* row, int count) { std::fill_n(row, count, color); });
  }
  void InvertDevice(tk::PixelRect rect) override {
    ForEachRow(rect, [](tk::Color* row, int count) {
      std::for_each_n(row, count, [](tk::Color& pixel) { pixel ^= 0x00FFFFFFU; });
    });
  }
  tk::PixelSize MeasureText(std::string_view text) const override {
    return {6 * static_cast<int>(text.size()), 13};
  }
  void DrawText(int x, int y, std::string_view text, tk::Color color) override {
    Fill({x, y, x + MeasureText(text).width, y + 13}, color);
  }

  // Needs x below the inner width: only the final offset is range-checked, so in a 21-wide area
  // At(21, 0) reads pixel (0, 1).
  tk::Color At(int x, int y) const { return pixels_.at(Offset(x, y)); }

 private:
  // The tests draw and read whole pictures after every event, in the unoptimised sanitized
  // build too: the offsets are worked out once a row, not through the port's size per pixel.
  std::size_t Offset(int x, int y) const {
    return (static_cast<std::size_t>(y) * static_cast<std::size_t>(width_ - 2 * border_)) +
           static_cast<std::size_t>(x);
  }
  // Calls f(first pixel, count) for each row of the part of `rect` inside the bitmap.
  template <typename F>
  void ForEachRow(tk::PixelRect rect, F f) {
    const tk::PixelSize size = InnerSize();
    const int left = std::max(rect.left, 0);
    const int right = std::min(rect.right, size.width);
    const int bottom = std::min(rect.bottom, size.height);
    for (int y = std::max(rect.top, 0); y < bottom && left < right; ++y) {
      f(&pixels_[Offset(left, y)], right - left);
    }
  }

  int width_, height_, border_;
  std::vector<tk::Color> pixels_;
};

}  // namespace testing_toolkit
