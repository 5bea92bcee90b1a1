// The window with drawing surfaces over in-memory bitmaps, for tests of what the program
// draws, and what the chart shows on it.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "chart/color_table.h"
#include "program/form1.h"
#include "tests/unit/memory_pixels.h"
#include "toolkit/canvas.h"
#include "toolkit/draw_window.h"

namespace testing_toolkit {

class FakeRadio final : public tk::RadioButton {
 public:
  tk::Flag Value() const override { return value; }
  tk::Flag value = tk::False;
};

class FakeClipboard final : public tk::Clipboard {
 public:
  void Clear() override { text.clear(); }
  void SetText(std::string_view new_text) override { text = new_text; }
  std::string text = "held before";
};

// The window with drawing surfaces over in-memory bitmaps, and the toolkit's part of the work:
// selecting radio buttons, and refilling every surface before the paints of a redraw.
class PixelWindow final : public tk::Window {
 public:
  PixelWindow() {
    for (int i = 0; i < 8; ++i) {
      swatch_pixels[i] = std::make_unique<MemoryPixels>(25, 25, 2);
      swatches[i] =
          std::make_unique<tk::Canvas>(*swatch_pixels[i], tk::DrawMode::Invert, 0x000000, 0);
    }
    clip = std::make_unique<tk::Canvas>(clip_pixels, tk::DrawMode::CopyPen, 0x000000, 0);
    radios[0].value = tk::True;
  }
  tk::Surface& SurfaceAt(int control) override {
    return control == kClip ? *clip : *swatches.at(static_cast<std::size_t>(control));
  }
  tk::RadioButton& RadioAt(int control) override {
    return radios.at(static_cast<std::size_t>(control - kOption1_0));
  }
  tk::Clipboard& SystemClipboard() override { return clipboard; }
  int Run(tk::EventSink& /*sink*/) override { return 0; }

  // As every backend draws the window anew.
  void Redraw(tk::EventSink& sink) {
    tk::DrawWindowAnew(
        kControlCount,
        [this](int control) -> tk::Canvas* {
          if (control >= kColors0 && control < kColors0 + 8) {
            return swatches.at(static_cast<std::size_t>(control - kColors0)).get();
          }
          return control == kClip ? clip.get() : nullptr;
        },
        sink);
  }
  void Select(int radio, tk::EventSink& sink) {
    radios[0].value = radio == 0 ? tk::True : tk::False;
    radios[1].value = radio == 1 ? tk::True : tk::False;
    sink.Click(kOption1_0 + radio);
  }
  int Palette() const { return radios[1].value == tk::True ? 1 : 0; }

  std::array<std::unique_ptr<MemoryPixels>, 8> swatch_pixels;
  std::array<std::unique_ptr<tk::Canvas>, 8> swatches;
  MemoryPixels clip_pixels{137, 41, 0};
  std::unique_ptr<tk::Canvas> clip;
  std::array<FakeRadio, 2> radios;
  FakeClipboard clipboard;
};

// Whether the swatches show `palette` with the mark on swatch `marked` alone: the mark is the
// inverted outline from pixel 8 to 13 of the drawing area, with the swatch's colour inside.
inline ::testing::AssertionResult ShowsChart(const PixelWindow& window, int palette, int marked) {
  for (int i = 0; i < 8; ++i) {
    const MemoryPixels& pixels = *window.swatch_pixels.at(static_cast<std::size_t>(i));
    const tk::Color colour =
        ColorTable.at(static_cast<std::size_t>(i)).at(static_cast<std::size_t>(palette));
    const tk::Color outline = i == marked ? colour ^ 0x00FFFFFFU : colour;
    for (const auto& [x, y] : {std::pair{3, 3}, std::pair{10, 10}, std::pair{20, 20}}) {
      if (pixels.At(x, y) != colour) {
        return ::testing::AssertionFailure()
               << "swatch " << i << " at (" << x << ", " << y << ") is not palette " << palette;
      }
    }
    for (const auto& [x, y] : {std::pair{8, 8}, std::pair{13, 13}, std::pair{8, 13}}) {
      if (pixels.At(x, y) != outline) {
        return ::testing::AssertionFailure() << "swatch " << i << (i == marked ? " lacks" : " has")
                                             << " the mark at (" << x << ", " << y << ")";
      }
    }
  }
  return ::testing::AssertionSuccess();
}

}  // namespace testing_toolkit
