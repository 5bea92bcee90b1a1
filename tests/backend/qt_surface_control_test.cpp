// The Qt drawing surface: exact pixels, drawings outside Paint, refill and Paint on re-exposure.
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QWindow>

#include "program/form1.h"
#include "tests/backend/started_window.h"
#include "toolkit/qt/qt_window.h"

namespace {

using tk::qt::QtWindow;

constexpr tk::Color kWhite = 0x00FFFFFF;

// What the window shows (the widget rendered as Qt paints it) at (x, y) of the drawing area of
// surface `id`, as 0x00BBGGRR.
tk::Color ShownPixel(int id, int x, int y) {
  tk::qt::QtSurfaceControl* surface = hueplate_test::SurfaceControlOf(id);
  const QImage shown = surface->grab().toImage();
  const QRgb rgb = shown.pixel(x + surface->BorderWidth(), y + surface->BorderWidth());
  return tk::Rgb(qRed(rgb), qGreen(rgb), qBlue(rgb));
}

// Counts paints and remembers what a swatch showed when the window's Paint arrived.
class PaintProbe final : public tk::EventSink {
 public:
  void Paint(int control) override {
    if (control == tk::kWindowId) {
      ++window_paints;
      swatch_at_paint = ShownPixel(kColors0 + 2, 10, 10);
    } else {
      ++surface_paints;
    }
  }
  int window_paints = 0;
  int surface_paints = 0;
  tk::Color swatch_at_paint = 0;
};

bool WaitFor(const std::function<bool()>& condition) {
  QElapsedTimer timer;
  timer.start();
  while (!condition()) {
    if (timer.elapsed() > 5000) {
      return false;
    }
    QApplication::processEvents(QEventLoop::AllEvents, 20);
  }
  return true;
}

TEST(QtSurfaceControlTest, InvertModeIsExactWhateverThePen) {
  QtWindow window(Form1Design());
  struct Case {
    tk::Color background;
    tk::Color mark;
  };
  for (const Case c : {Case{kWhite, 0}, Case{tk::Rgb(64, 64, 64), tk::Rgb(191, 191, 191)},
                       Case{0x0043D471, 0x00BC2B8E}}) {
    tk::Surface& swatch = window.SurfaceAt(kColors0);
    swatch.SetBackColor(c.background);
    swatch.Line(118.125F, 118.125F, 196.875F, 196.875F, kWhite);
    EXPECT_EQ(ShownPixel(kColors0, 8, 8), c.mark);
    EXPECT_EQ(ShownPixel(kColors0, 13, 11), c.mark);
    EXPECT_EQ(ShownPixel(kColors0, 10, 10), c.background);
    EXPECT_EQ(ShownPixel(kColors0, 7, 7), c.background);
  }
}

TEST(QtSurfaceControlTest, ADrawingOutsidePaintIsShown) {
  QtWindow window(Form1Design());
  tk::Surface& swatch = window.SurfaceAt(kColors0 + 5);
  swatch.SetBackColor(kWhite);
  swatch.Line(118.125F, 118.125F, 196.875F, 196.875F, 0);
  EXPECT_EQ(ShownPixel(kColors0 + 5, 8, 8), 0U);
  EXPECT_EQ(ShownPixel(kColors0 + 5, 10, 10), kWhite);
  swatch.Cls();
  EXPECT_EQ(ShownPixel(kColors0 + 5, 8, 8), kWhite);
}

TEST(QtSurfaceControlTest, AReexposedWindowIsRefilledBeforeItsPaint) {
  QtWindow window(Form1Design());
  PaintProbe probe;
  const hueplate_test::Started started(window, probe);
  ASSERT_TRUE(WaitFor([&] { return probe.window_paints == 1; }));
  EXPECT_EQ(probe.surface_paints, 9);  // eight swatches and Clip

  tk::Surface& swatch = window.SurfaceAt(kColors0 + 2);
  swatch.SetBackColor(kWhite);
  swatch.Line(150, 150, 150, 150, 0);  // inverts pixel (10, 10) to black
  ASSERT_EQ(ShownPixel(kColors0 + 2, 10, 10), 0U);

  hueplate_test::FormOf()->hide();
  ASSERT_TRUE(WaitFor([&] { return !hueplate_test::FormOf()->windowHandle()->isExposed(); }));
  hueplate_test::FormOf()->show();
  ASSERT_TRUE(WaitFor([&] { return probe.window_paints == 2; }));
  EXPECT_EQ(probe.swatch_at_paint, kWhite);  // refilled before the window's Paint ran
  EXPECT_EQ(probe.surface_paints, 18);
}

}  // namespace
