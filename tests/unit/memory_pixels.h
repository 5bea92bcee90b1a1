// An in-memory bitmap behind a drawing surface, for checking pixels without any platform.
// Text is drawn as a filled box of 6 x 13 pixels per character, so positions are checkable.
#pragma once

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
    ForEach(rect, [color](tk::Color& pixel) { pixel = color; });
  }
  void InvertDevice(tk::PixelRect rect) override {
    ForEach(rect, [](tk::Color& pixel) { pixel ^= 0x00FFFFFFU; });
  }
  tk::PixelSize MeasureText(std::string_view text) const override {
    return {6 * static_cast<int>(text.size()), 13};
  }
  void DrawText(int x, int y, std::string_view text, tk::Color color) override {
    Fill({x, y, x + MeasureText(text).width, y + 13}, color);
  }

  tk::Color At(int x, int y) const { return pixels_.at(Offset(x, y)); }

 private:
  std::size_t Offset(int x, int y) const {
    return (static_cast<std::size_t>(y) * static_cast<std::size_t>(InnerSize().width)) +
           static_cast<std::size_t>(x);
  }
  template <typename F>
  void ForEach(tk::PixelRect rect, F f) {
    const tk::PixelSize size = InnerSize();
    for (int y = std::max(rect.top, 0); y < std::min(rect.bottom, size.height); ++y) {
      for (int x = std::max(rect.left, 0); x < std::min(rect.right, size.width); ++x) {
        f(pixels_[Offset(x, y)]);
      }
    }
  }

  int width_, height_, border_;
  std::vector<tk::Color> pixels_;
};

}  // namespace testing_toolkit
