// The toolkit's portable rules, which every backend follows: what a click is, the order of a
// redraw, which control has the focus first and which controls are announced as choices.
#include "toolkit/click_tracker.h"
#include "toolkit/control_lookup.h"
#include "toolkit/draw_window.h"

#include <gtest/gtest.h>

#include <array>
#include <span>
#include <string>
#include <vector>

#include "program/form1.h"
#include "tests/unit/memory_pixels.h"

namespace tk {
namespace {

struct ClickCase {
  const char* name;
  std::vector<std::pair<bool, std::int16_t>> presses_and_releases;  // (press?, button)
  std::vector<bool> inside;                                         // for each of them
  bool clicks;  // whether the last release completes a click
};

class ClickRuleTest : public ::testing::TestWithParam<ClickCase> {};

TEST_P(ClickRuleTest, APrimaryPressAndReleaseOverTheControlClick) {
  ClickTracker tracker;
  bool last = false;
  const ClickCase& c = GetParam();
  for (std::size_t i = 0; i < c.presses_and_releases.size(); ++i) {
    const auto [press, button] = c.presses_and_releases[i];
    if (press) {
      tracker.Press(button, c.inside[i]);
    } else {
      last = tracker.Release(button, c.inside[i]);
    }
  }
  EXPECT_EQ(last, c.clicks);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ClickRuleTest,
    ::testing::Values(
        ClickCase{
            "LeftInsideAndBack", {{true, kLeftButton}, {false, kLeftButton}}, {true, true}, true},
        ClickCase{
            "ReleasedOutside", {{true, kLeftButton}, {false, kLeftButton}}, {true, false}, false},
        ClickCase{
            "PressedOutside", {{true, kLeftButton}, {false, kLeftButton}}, {false, true}, false},
        ClickCase{
            "RightButton", {{true, kRightButton}, {false, kRightButton}}, {true, true}, false},
        ClickCase{"ReleaseWithoutPress", {{false, kLeftButton}}, {true}, false},
        // The right button let go in between changes nothing for the left.
        ClickCase{"LeftAcrossRight",
                  {{true, kLeftButton},
                   {true, kRightButton},
                   {false, kRightButton},
                   {false, kLeftButton}},
                  {true, true, true, true},
                  true},
        // One click per press: a second release is none.
        ClickCase{"SecondRelease",
                  {{true, kLeftButton}, {false, kLeftButton}, {false, kLeftButton}},
                  {true, true, true},
                  false}),
    [](const auto& info) { return std::string(info.param.name); });

// Records the paints of a redraw, and whether every surface showed its background by then.
class OrderSink final : public EventSink {
 public:
  OrderSink(const testing_toolkit::MemoryPixels& a, const testing_toolkit::MemoryPixels& b)
      : a_(a), b_(b) {}
  void Paint(int control) override {
    const bool refilled = a_.At(1, 1) == kBackground && b_.At(1, 1) == kBackground;
    log.push_back("paint " + std::to_string(control) + (refilled ? " refilled" : " stale"));
  }
  static constexpr Color kBackground = 0x123456;
  std::vector<std::string> log;

 private:
  const testing_toolkit::MemoryPixels& a_;
  const testing_toolkit::MemoryPixels& b_;
};

TEST(RedrawTest, RefillsEverySurfaceThenPaintsTheWindowThenEachSurface) {
  testing_toolkit::MemoryPixels first(4, 4, 0);
  testing_toolkit::MemoryPixels second(4, 4, 0);
  first.Fill({0, 0, 4, 4}, 0xFFFFFF);  // a stale picture
  second.Fill({0, 0, 4, 4}, 0xFFFFFF);
  Canvas a(first, DrawMode::CopyPen, OrderSink::kBackground, 0);
  Canvas b(second, DrawMode::CopyPen, OrderSink::kBackground, 0);
  OrderSink sink(first, second);
  DrawWindowAnew(
      9, [&](int control) { return control == 3   ? &a
                                   : control == 7 ? &b
                                                  : nullptr; }, sink);
  EXPECT_EQ(sink.log, (std::vector<std::string>{"paint -1 refilled", "paint 3 refilled",
                                                "paint 7 refilled"}));
}

TEST(FirstFocusTest, IsTheFirstControlOfTheTableThatTakesIt) {
  ControlDesign label;
  label.takes_focus = false;
  const ControlDesign swatch;
  const std::array<ControlDesign, 3> controls{label, swatch, swatch};
  WindowDesign design;
  design.controls = controls;
  EXPECT_EQ(FirstFocusedControl(design), 1);
  design.controls = std::span(controls).first(1);
  EXPECT_EQ(FirstFocusedControl(design), -1);
}

// The swatches are the choices that are announced; the copy button is a surface but no choice.
TEST(ChoiceControlsTest, AreTheEightSwatches) {
  const std::vector<int> swatches{kColors0,     kColors0 + 1, kColors0 + 2, kColors0 + 3,
                                  kColors0 + 4, kColors0 + 5, kColors0 + 6, kColors0 + 7};
  EXPECT_EQ(ChoiceControls(Form1Design()), swatches);
}

}  // namespace
}  // namespace tk
