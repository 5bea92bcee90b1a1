// The window as a user and the window manager see it.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <utility>
#include <vector>

#include "tests/e2e/harness.h"
#include "tests/e2e/layout.h"
#include "tests/e2e/x11_internal.h"

namespace e2e {
namespace {

TEST(WindowTest, OpensAtItsPlaceWithItsTitleAndFixedSize) {
  App app;
  EXPECT_EQ(app.left(), expected::kWindow.left);
  EXPECT_EQ(app.top(), expected::kWindow.top);
  EXPECT_EQ(app.Size(), kWindowSize);
  EXPECT_EQ(TextProperty(app.window(), "WM_NAME"), "Hueplate");

  // WM_NORMAL_HINTS: flags, x, y, w, h, min w, min h, max w, max h, ...
  const std::vector<long> hints = CardinalProperty(app.window(), "WM_NORMAL_HINTS");
  ASSERT_GE(hints.size(), 9U);
  EXPECT_EQ(hints[5], kWindowWidth);
  EXPECT_EQ(hints[6], kWindowHeight);
  EXPECT_EQ(hints[7], kWindowWidth);
  EXPECT_EQ(hints[8], kWindowHeight);
}

// Every size each top-level window had before it was first mapped or reparented: those a
// window manager may find when it takes the window on.
std::map<Window, std::vector<std::pair<int, int>>> SizesBeforeShown(Display* watch) {
  std::map<Window, std::vector<std::pair<int, int>>> sizes;
  std::set<Window> shown;
  XSync(watch, False);
  while (XPending(watch) > 0) {
    XEvent event;
    XNextEvent(watch, &event);
    if (event.type == CreateNotify) {
      sizes[event.xcreatewindow.window].emplace_back(event.xcreatewindow.width,
                                                     event.xcreatewindow.height);
    } else if (event.type == ConfigureNotify && shown.count(event.xconfigure.window) == 0) {
      sizes[event.xconfigure.window].emplace_back(event.xconfigure.width, event.xconfigure.height);
    } else if (event.type == MapNotify) {
      shown.insert(event.xmap.window);
    } else if (event.type == ReparentNotify) {
      shown.insert(event.xreparent.window);
    }
  }
  return sizes;
}

// A window made small and resized just before it shows may be taken on by a busy window
// manager at the small size, and kept at it: the window is never smaller than its own size.
// (Under Wine it may first be its own size with the frame around it, before the window manager
// draws the frame.)
TEST(WindowTest, IsNeverSmallerThanItsSizeBeforeItShows) {
  Display* watch = XOpenDisplay(XServer::Get().name().c_str());
  ASSERT_NE(watch, nullptr);
  XSelectInput(watch, DefaultRootWindow(watch), SubstructureNotifyMask);
  XSync(watch, False);
  App app;
  const auto sizes = SizesBeforeShown(watch);
  XCloseDisplay(watch);
  ASSERT_EQ(sizes.count(app.window()), 1U) << "the window was not made on the root window";
  const auto [width, height] = app.Size();
  for (const auto& [w, h] : sizes.at(app.window())) {
    EXPECT_TRUE(w >= width && h >= height) << "the window was " << w << " x " << h
                                           << " before it showed, not " << width << " x " << height;
  }
}

TEST(WindowTest, CarriesBothIconSizes) {
  App app;
  const std::vector<long> icon = CardinalProperty(app.window(), "_NET_WM_ICON");
  std::vector<std::pair<long, long>> sizes;
  for (std::size_t at = 0; at + 1 < icon.size();
       at += 2 + static_cast<std::size_t>(icon[at] * icon[at + 1])) {
    sizes.emplace_back(icon[at], icon[at + 1]);
  }
  EXPECT_NE(std::find(sizes.begin(), sizes.end(), std::pair<long, long>{16, 16}), sizes.end());
  EXPECT_NE(std::find(sizes.begin(), sizes.end(), std::pair<long, long>{32, 32}), sizes.end());
}

// A fixed window: the window manager is offered neither maximising nor resizing.
TEST(WindowTest, OffersNeitherMaximiseNorResize) {
  App app;
  // _MOTIF_WM_HINTS: flags, functions, decorations, ...; functions bit 1 is resize and bit 4
  // maximise; decorations bit 2 the resize handles and bit 6 the maximise button. Without the
  // flag bit, all functions or decorations are offered.
  const std::vector<long> motif = CardinalProperty(app.window(), "_MOTIF_WM_HINTS");
  ASSERT_GE(motif.size(), 3U);
  ASSERT_NE(motif[0] & 1, 0) << "all functions offered";
  EXPECT_EQ(motif[1] & 2, 0) << "resize offered";
  EXPECT_EQ(motif[1] & 16, 0) << "maximise offered";
  ASSERT_NE(motif[0] & 2, 0) << "all decorations offered";
  EXPECT_EQ(motif[2] & 4, 0) << "resize handles";
  EXPECT_EQ(motif[2] & 64, 0) << "maximise button";
}

// Light pixels (white text, smoothed at its edges) in a rectangle of the client area, past the
// first 20 columns where a radio button has its indicator.
int LightText(const Shot& shot, const App& app, int left, int top, int width, int height) {
  int light = 0;
  for (int y = top; y < top + height; ++y) {
    for (int x = left + 20; x < left + width; ++x) {
      const Rgb p = shot.At(app.left() + x, app.top() + y);
      light += p.r > 160 && p.g > 160 && p.b > 160 ? 1 : 0;
    }
  }
  return light;
}

TEST(WindowTest, ShowsBlackBackgroundAndWhiteCaptions) {
  App app;
  // The radio buttons' and the label's captions, once the window is fully drawn.
  ASSERT_TRUE(WaitUntil([&] {
    const Shot shot = app.Grab();
    return LightText(shot, app, 56, 16, 145, 25) > 20 &&
           LightText(shot, app, 56, 40, 145, 25) > 20 &&
           LightText(shot, app, 40, 240, 81, 17) > 20 &&
           MarkPixel(app, 0) == Inverse(FromColorValue(kPalettes[0][0]));
  }));
  const Shot shot = app.Grab();
  shot.Save("window");
  EXPECT_EQ(shot.At(app.left() + 3, app.top() + 3), (Rgb{0, 0, 0}));
  EXPECT_EQ(shot.At(app.left() + 210, app.top() + 150), (Rgb{0, 0, 0}));
  EXPECT_EQ(shot.At(app.left() + 45, app.top() + 130), (Rgb{0, 0, 0}));
}

TEST(WindowTest, ClosingEndsTheProgramAtOnce) {
  App app;
  app.Close();
  const std::optional<int> status = app.WaitForExit(3000ms);
  ASSERT_TRUE(status.has_value());
  EXPECT_EQ(*status, 0);
}

}  // namespace
}  // namespace e2e
