// Random sequences of every event the window routes, on surfaces that really draw (in-memory
// bitmaps), with the program's promises checked after each event:
//   - exactly one swatch carries the mark, and it is SelectedColor;
//   - the swatches show the palette of the selected radio button;
//   - ButtonDown is true exactly when the button shows its pressed look;
//   - a copy leaves exactly the code SelectedColor + 1, a key code is never changed;
//   - the colour table never changes.
// A failure names its seed; HUEPLATE_SEED=<seed> replays that one sequence.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "app/backend_rules.h"
#include "app/canvas.h"
#include "app/form1.h"
#include "chart/color_table.h"
#include "tests/unit/memory_pixels.h"

namespace {

using testing_toolkit::MemoryPixels;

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
    return radios.at(static_cast<std::size_t>(control - kOption10));
  }
  tk::Clipboard& SystemClipboard() override { return clipboard; }
  int Run(tk::EventSink& /*sink*/) override { return 0; }

  // As every backend draws the window anew.
  void Redraw(tk::EventSink& sink) {
    std::vector<tk::SurfaceCanvas> surfaces;
    surfaces.reserve(9);
    for (int i = 0; i < 8; ++i) {
      surfaces.push_back({kColors0 + i, swatches.at(static_cast<std::size_t>(i)).get()});
    }
    surfaces.push_back({kClip, clip.get()});
    tk::DrawWindowAnew(surfaces, sink);
  }
  void Select(int radio, tk::EventSink& sink) {
    radios[0].value = radio == 0 ? tk::True : tk::False;
    radios[1].value = radio == 1 ? tk::True : tk::False;
    sink.Click(kOption10 + radio);
  }
  int Palette() const { return radios[1].value == tk::True ? 1 : 0; }

  std::array<std::unique_ptr<MemoryPixels>, 8> swatch_pixels;
  std::array<std::unique_ptr<tk::Canvas>, 8> swatches;
  MemoryPixels clip_pixels{137, 41, 0};
  std::unique_ptr<tk::Canvas> clip;
  std::array<FakeRadio, 2> radios;
  FakeClipboard clipboard;
};

// Positions over Clip: anywhere around it, and exactly on the hit bounds and beside them.
float Coordinate(std::mt19937& random, float size) {
  const std::array<float, 6> bounds{
      size / 8, size - size / 8, size / 8 - 15, size - size / 8 + 15, 0, size};
  if (random() % 3 == 0) {
    return bounds.at(random() % bounds.size());
  }
  return std::uniform_real_distribution<float>(-size / 4, size * 1.25F)(random);
}

std::int16_t Buttons(std::mt19937& random) { return static_cast<std::int16_t>(random() % 8); }

void CheckPromises(const PixelWindow& window, const Form1& form,
                   const decltype(ColorTable)& table) {
  ASSERT_GE(form.SelectedColor, 0);
  ASSERT_LE(form.SelectedColor, 7);
  for (int i = 0; i < 8; ++i) {
    const MemoryPixels& pixels = *window.swatch_pixels.at(static_cast<std::size_t>(i));
    const tk::Color colour =
        ColorTable.at(static_cast<std::size_t>(i)).at(static_cast<std::size_t>(window.Palette()));
    ASSERT_EQ(pixels.At(3, 3), colour) << "swatch " << i << " shows another palette";
    const bool marked = pixels.At(8, 8) != colour;
    ASSERT_EQ(marked, i == form.SelectedColor) << "swatch " << i;
    if (marked) {
      ASSERT_EQ(pixels.At(8, 8), colour ^ 0x00FFFFFFU) << "the mark inverts";
      ASSERT_EQ(pixels.At(10, 10), colour) << "the mark is an outline";
    }
  }
  // In the left part of the shading: grey 77 or so released, 178 or so pressed.
  const tk::Color edge = window.clip_pixels.At(12, 20);
  ASSERT_EQ(form.ButtonDown == tk::True, tk::RedOf(edge) > 128) << "look and ButtonDown differ";
  ASSERT_EQ(ColorTable, table);
}

void RunSequence(std::uint32_t seed, int events) {
  SCOPED_TRACE("seed " + std::to_string(seed) +
               " (replay with HUEPLATE_SEED=" + std::to_string(seed) + ")");
  std::mt19937 random(seed);
  PixelWindow window;
  Form1 form(window);
  form.Load();
  window.Redraw(form);
  const auto table = ColorTable;
  CheckPromises(window, form, table);

  const float w = window.clip->Width();
  const float h = window.clip->Height();
  for (int n = 0; n < events; ++n) {
    switch (random() % 10) {
      case 0:
        form.Click(static_cast<int>(random() % 8));
        break;
      case 1:
        window.Select(static_cast<int>(random() % 2), form);
        break;
      case 2: {
        // Any 16-bit code, though mostly the characters a keyboard gives.
        const auto code = static_cast<std::int16_t>(random() % 4 == 0 ? random() : random() % 256);
        std::int16_t key = code;
        window.clipboard.text = "held before";
        form.KeyPress(key);
        ASSERT_EQ(key, code) << "the key code changed";
        const bool copies = code == 'c' || code == 'C';
        ASSERT_EQ(
            window.clipboard.text,
            copies ? std::string(1, static_cast<char>(form.SelectedColor + 1)) : "held before")
            << "key " << code;
        break;
      }
      case 3:
        form.MouseDown(kClip, Buttons(random), Buttons(random), Coordinate(random, w),
                       Coordinate(random, h));
        break;
      case 4:
      case 5:
        form.MouseMove(kClip, Buttons(random), Buttons(random), Coordinate(random, w),
                       Coordinate(random, h));
        break;
      case 6:
        form.MouseUp(kClip, Buttons(random), Buttons(random), Coordinate(random, w),
                     Coordinate(random, h));
        break;
      case 7:
        form.MouseMove(tk::kWindowId, Buttons(random), 0, Coordinate(random, 3300),
                       Coordinate(random, 3960));
        break;
      case 8:
        window.Redraw(form);
        ASSERT_EQ(form.ButtonDown, tk::False) << "a repaint shows the button released";
        break;
      default:
        form.Click(kClip);
        ASSERT_EQ(window.clipboard.text, std::string(1, static_cast<char>(form.SelectedColor + 1)));
        break;
    }
    CheckPromises(window, form, table);
    if (::testing::Test::HasFatalFailure()) {
      return;
    }
  }
}

TEST(PropertyTest, EveryRandomSequenceKeepsThePromises) {
  if (const char* replay = std::getenv("HUEPLATE_SEED")) {
    RunSequence(static_cast<std::uint32_t>(std::strtoul(replay, nullptr, 10)), 10000);
    return;
  }
  // 20 sequences of 5000 events: 100,000 events in all.
  for (std::uint32_t seed = 1; seed <= 20 && !HasFatalFailure(); ++seed) {
    RunSequence(seed * 7919, 5000);
  }
}

}  // namespace
