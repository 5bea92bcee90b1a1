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

#include "chart/color_table.h"
#include "program/form1.h"
#include "tests/unit/memory_pixels.h"
#include "tests/unit/pixel_window.h"

namespace {

using testing_toolkit::PixelWindow;
using testing_toolkit::ShowsChart;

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
  ASSERT_TRUE(ShowsChart(window, window.Palette(), form.SelectedColor));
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
