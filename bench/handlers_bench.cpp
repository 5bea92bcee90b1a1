// The handlers on the real Qt surfaces (offscreen platform): what one palette switch, one
// selection, one copy and one repaint of the button cost, and that pointer moves that change
// nothing draw nothing.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <cstdlib>
#include <memory>

#include "program/form1.h"
#include "tests/backend/started_window.h"
#include "toolkit/qt/qt_window.h"

namespace {

// Counts the boxes drawn on the copy button, passing every operation on to the real surface.
class CountingSurface final : public tk::Surface {
 public:
  explicit CountingSurface(tk::Surface& real) : real_(real) {}
  float Width() const override { return real_.Width(); }
  float Height() const override { return real_.Height(); }
  float ScaleWidth() const override { return real_.ScaleWidth(); }
  float ScaleHeight() const override { return real_.ScaleHeight(); }
  void SetBackColor(tk::Color c) override { real_.SetBackColor(c); }
  void SetForeColor(tk::Color c) override { real_.SetForeColor(c); }
  void Cls() override { real_.Cls(); }
  void Line(float x1, float y1, float x2, float y2, std::optional<tk::Color> c) override {
    ++boxes;
    real_.Line(x1, y1, x2, y2, c);
  }
  void SetCurrentX(float x) override { real_.SetCurrentX(x); }
  void SetCurrentY(float y) override { real_.SetCurrentY(y); }
  float TextWidth(std::string_view t) const override { return real_.TextWidth(t); }
  float TextHeight(std::string_view t) const override { return real_.TextHeight(t); }
  void Print(std::string_view t) override { real_.Print(t); }
  long boxes = 0;

 private:
  tk::Surface& real_;
};

struct Program {
  Program() : form(window), clip(*form.Clip) {
    QApplication::processEvents();
    form.Clip = &clip;
  }
  tk::qt::QtWindow window{Form1Design()};
  Form1 form;
  CountingSurface clip;
  hueplate_test::Started started{window, form};
};

// Made on first use and gone before the application object is (see main).
std::unique_ptr<Program> program;

Program& TheProgram() {
  if (!program) {
    program = std::make_unique<Program>();
  }
  return *program;
}

void DrawButton(benchmark::State& state) {
  Program& p = TheProgram();
  for (auto _ : state) {
    p.form.DrawButton();
  }
  state.counters["boxes/repaint"] =
      static_cast<double>(p.clip.boxes) / static_cast<double>(state.iterations());
  p.clip.boxes = 0;
}
BENCHMARK(DrawButton);

void ColorsClick(benchmark::State& state) {
  Program& p = TheProgram();
  std::int16_t index = 0;
  for (auto _ : state) {
    p.form.Colors_Click(index);
    index = static_cast<std::int16_t>((index + 1) % 8);
  }
}
BENCHMARK(ColorsClick);

void PaletteSwitch(benchmark::State& state) {
  Program& p = TheProgram();
  std::int16_t palette = 0;
  for (auto _ : state) {
    p.form.Option1_Click(palette);
    palette = static_cast<std::int16_t>(1 - palette);
  }
}
BENCHMARK(PaletteSwitch);

void Copy(benchmark::State& state) {
  Program& p = TheProgram();
  for (auto _ : state) {
    p.form.Clip_Click();
  }
}
BENCHMARK(Copy);

// Moves over the button with the state unchanged, released and pressed: no box is drawn.
void MoveWithoutChange(benchmark::State& state) {
  Program& p = TheProgram();
  const bool pressed = state.range(0) != 0;
  p.form.Clip_MouseDown(1, 0, 1000, 300);
  if (!pressed) {
    p.form.Clip_MouseUp(1, 0, 1000, 300);
  }
  p.clip.boxes = 0;
  float x = 300;
  for (auto _ : state) {
    p.form.Clip_MouseMove(pressed ? 1 : 0, 0, x, 300);
    x = x < 1700 ? x + 15 : 300;
  }
  state.counters["boxes"] = static_cast<double>(p.clip.boxes);
  p.form.Clip_MouseUp(1, 0, 1000, 300);
}
BENCHMARK(MoveWithoutChange)->Arg(0)->Arg(1);

}  // namespace

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  int qt_argc = 1;
  QApplication application(qt_argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  program.reset();
  return 0;
}
