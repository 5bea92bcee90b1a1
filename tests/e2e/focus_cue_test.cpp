// The focus cue on the screen: a dotted ring in the window's margin round the focused swatch,
// or inside the copy button, once a key moves the focus; none after a mouse press, so that what
// a mouse user sees never changes.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <sstream>
#include <string>

#include "tests/e2e/harness.h"
#include "tests/e2e/layout.h"

namespace e2e {
namespace {

constexpr int kNoRing = -1;
constexpr int kClipRing = 8;  // else the swatch's index

// Where a ring's edges run, in the window's client pixels, last column and row included: three
// pixels round a swatch, three pixels inside the copy button.
struct Ring {
  int left, top, right, bottom;
};
Ring RingAt(int place) {
  if (place == kClipRing) {
    return {kClipX + 3, kClipY + 3, kClipX + kClipWidth - 4, kClipY + kClipHeight - 4};
  }
  const expected::Rect swatch = expected::Swatch(place);
  return {swatch.left - 3, swatch.top - 3, swatch.left + swatch.width - 1 + 3,
          swatch.top + swatch.height - 1 + 3};
}

// The pixels of the ring's edges that are lit: the cue's dots, white on black.
int LitPixels(const App& app, const Shot& shot, const Ring& ring) {
  const auto lit = [&](int x, int y) {
    const Rgb c = shot.At(app.left() + x, app.top() + y);
    return c.r >= 192 && c.g >= 192 && c.b >= 192 ? 1 : 0;
  };
  int count = 0;
  for (int x = ring.left; x <= ring.right; ++x) {
    count += lit(x, ring.top) + lit(x, ring.bottom);
  }
  for (int y = ring.top + 1; y < ring.bottom; ++y) {
    count += lit(ring.left, y) + lit(ring.right, y);
  }
  return count;
}

int Perimeter(const Ring& ring) {
  return 2 * (ring.right - ring.left) + 2 * (ring.bottom - ring.top);
}

// Whether the screen shows the ring at `expected` only (a dot on at least every third pixel of
// its edges) and no lit pixel where the others would run; `seen` says what it shows.
bool ShowsRingAt(const App& app, int expected, std::string& seen) {
  const Shot shot = app.Grab();
  std::ostringstream out;
  bool as_expected = true;
  for (int place = 0; place <= kClipRing; ++place) {
    const Ring ring = RingAt(place);
    const int lit = LitPixels(app, shot, ring);
    out << (place == kClipRing ? "copy button" : "swatch " + std::to_string(place)) << ": " << lit
        << " of " << Perimeter(ring) << " lit; ";
    as_expected = as_expected && (place == expected ? 3 * lit >= Perimeter(ring) : lit == 0);
  }
  seen = out.str();
  return as_expected;
}

TEST(FocusCueTest, ShowsWhereKeysMoveTheFocusAndNotAfterAPress) {
  App app;
  ASSERT_TRUE(ShowsFirstPicture(app));
  app.Focus();
  const auto click_swatch = [&](int index) { ClickSwatch(app, index); };
  const auto keys = [&](std::initializer_list<const char*> names, bool shift = false) {
    for (const char* name : names) {
      app.Key(name, shift);
    }
  };
  // Two keys in one step, named here: clang-format 14 and 19 lay a table row with a lambda of a
  // braced list out differently.
  const auto up_up = [&] { keys({"Up", "Up"}); };
  const auto tab_tab = [&] { keys({"Tab", "Tab"}); };
  struct Step {
    const char* what;
    std::function<void()> act;
    int ring;
  };
  const Step steps[] = {
      {"at the start", [] {}, kNoRing},
      {"a click on swatch 3", [&] { click_swatch(2); }, kNoRing},
      {"Tab", [&] { keys({"Tab"}); }, 3},
      {"Down", [&] { keys({"Down"}); }, 4},
      {"Up, Up", up_up, 2},
      {"Shift+Tab", [&] { keys({"Tab"}, true); }, 1},
      {"a click on swatch 6", [&] { click_swatch(5); }, kNoRing},
      {"Tab, Tab", tab_tab, 7},
      {"Tab onto the radio group, which draws its own", [&] { keys({"Tab"}); }, kNoRing},
      {"Tab onto the copy button", [&] { keys({"Tab"}); }, kClipRing},
      {"Space on the copy button", [&] { keys({"space"}); }, kClipRing},
      {"a click on the copy button", [&] { ClickClip(app); }, kNoRing},
      {"Tab, round to swatch 1", [&] { keys({"Tab"}); }, 0},
  };
  for (const Step& step : steps) {
    step.act();
    std::string seen;
    EXPECT_TRUE(WaitUntil([&] { return ShowsRingAt(app, step.ring, seen); }))
        << step.what << ": " << seen;
  }
}

// WCAG's relative luminance, and whether a colour stands out against black by at least 3 : 1.
double Luminance(const Rgb& c) {
  const auto linear = [](int channel) {
    const double v = channel / 255.0;
    return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * linear(c.r) + 0.7152 * linear(c.g) + 0.0722 * linear(c.b);
}
bool StandsOutOnBlack(const Rgb& c) { return (Luminance(c) + 0.05) / 0.05 >= 3.0; }

// The pixels of a palette button's rectangle that the focus made stand out on the black round
// them: not there in `before`, and at least 3 : 1 against black.
int CuePixels(const Shot& before, const Shot& now, int option) {
  const expected::Rect button = option == 0 ? expected::kOptions[0] : expected::kOptions[1];
  int count = 0;
  for (int y = button.top; y < button.top + button.height; ++y) {
    for (int x = button.left; x < button.left + button.width; ++x) {
      const Rgb was = before.Inside(x, y);
      const Rgb is = now.Inside(x, y);
      count += is != was && StandsOutOnBlack(is) && !StandsOutOnBlack(was) ? 1 : 0;
    }
  }
  return count;
}

// Tab onto the palette buttons: the one with the focus shows a cue a keyboard user can see (a
// ring's worth of pixels that stand out on black, where the style's own highlight of the
// indicator is a few dozen), and the other none; a click takes the ring away again. (Wine keeps
// no keyboard-cue state, so there the system's radio buttons keep theirs after a click.)
TEST(FocusCueTest, APaletteButtonWithTheFocusShowsItClearly) {
  App app;
  ASSERT_TRUE(ShowsFirstPicture(app));
  app.Focus();
  ClickSwatch(app, 7);
  ASSERT_TRUE(WaitUntil([&] { return Marked(app, 7); }));
  const Shot before = app.Grab();
  app.Key("Tab");  // from the last swatch into the radio group, at its selected button
  int cue = 0;
  EXPECT_TRUE(WaitUntil([&] { return (cue = CuePixels(before, app.Grab(), 0)) >= 60; }))
      << cue << " pixels of a cue on \"Mission Briefing Colors\"";
  app.Grab().Save(Target().wine ? "focus-cue-palette-button-windows" : "focus-cue-palette-button");
  EXPECT_EQ(CuePixels(before, app.Grab(), 1), 0);
  if (Target().wine) {
    return;
  }
  app.Click(kOptionX, kOptionY[0]);
  EXPECT_TRUE(WaitUntil([&] { return (cue = CuePixels(before, app.Grab(), 0)) < 60; }))
      << "a click left " << cue << " pixels of the cue";
}

}  // namespace
}  // namespace e2e
