// The window core over a port that records what it is asked: the order a window starts in, the
// keys that click, and that once its loop has ended, however it ends, no event reaches the
// program (whose sink is destroyed before the window).
#include "toolkit/form_host.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "program/form1.h"
#include "tests/unit/memory_pixels.h"
#include "toolkit/announcing_sink.h"

namespace {

using Log = std::vector<std::string>;

class FakeRadio final : public tk::RadioButton {
 public:
  tk::Flag Value() const override { return tk::False; }
};

class FakeClipboardPort final : public tk::ClipboardPort {
 public:
  bool TryClear() override { return true; }
  bool TrySetText(std::string_view /*text*/) override { return true; }
  void Pause(std::chrono::milliseconds /*duration*/) override {}
  void Alert() override {}
};

// The port's half, on memory: each request it gets is written to the log.
class FakePort final : public tk::WindowPort {
 public:
  explicit FakePort(Log& log) : log_(log) {}

  tk::PixelPort& MakeSurface(const tk::ControlDesign& c, int /*id*/) override {
    pixels_.push_back(std::make_unique<testing_toolkit::MemoryPixels>(
        tk::PixelsOfTwipsDown(c.width), tk::PixelsOfTwipsDown(c.height),
        tk::BorderPixels(c.border)));
    return *pixels_.back();
  }
  tk::RadioButton& MakeRadio(const tk::ControlDesign& /*c*/, int /*id*/) override {
    radios_.push_back(std::make_unique<FakeRadio>());
    return *radios_.back();
  }
  void MakeLabel(const tk::ControlDesign& /*c*/, int /*id*/) override {}
  tk::ClipboardPort& Clipboard() override { return clipboard_; }
  int FocusedControl() const override { return focused; }
  void SetFocus(int control, tk::FocusReason /*reason*/) override {
    focused = control;
    log_.push_back("SetFocus " + std::to_string(control));
  }
  void ShowFocusCue() override { log_.emplace_back("ShowFocusCue"); }
  void Show() override {
    shown_ = true;
    log_.emplace_back("Show");
  }
  bool OnScreen() const override { return shown_ && on_screen_when_shown; }
  int ServeEvents() override {
    log_.emplace_back("ServeEvents");
    if (serve) {
      serve();
    }
    return 3;
  }
  void Announce(int control, tk::AnnouncingSink::Change /*change*/) override {
    log_.push_back("Announce " + std::to_string(control));
  }
  void SayNotice(std::string_view words) override {
    log_.push_back("SayNotice " + std::string(words));
  }

  bool on_screen_when_shown = true;
  std::function<void()> serve;  // what happens while the loop runs
  int focused = -1;

 private:
  Log& log_;
  std::vector<std::unique_ptr<testing_toolkit::MemoryPixels>> pixels_;
  std::vector<std::unique_ptr<FakeRadio>> radios_;
  FakeClipboardPort clipboard_;
  bool shown_ = false;
};

// The program's half: each event it gets is written to the log. Once loaded, its choice is
// the first swatch, which the announcer must see.
class ProgramSink final : public tk::EventSink {
 public:
  explicit ProgramSink(Log& log) : log_(log) {}
  void Load() override {
    loaded_ = true;
    log_.emplace_back("Load");
  }
  void Paint(int control) override { log_.push_back("Paint " + std::to_string(control)); }
  void Click(int control) override { log_.push_back("Click " + std::to_string(control)); }
  void KeyPress(std::int16_t& key_ascii) override {
    log_.push_back("KeyPress " + std::to_string(key_ascii));
    if (key_ascii == 'c') {
      key_ascii = 0;
    }
  }
  void MouseDown(int control, std::int16_t /*b*/, std::int16_t /*s*/, float /*x*/,
                 float /*y*/) override {
    log_.push_back("MouseDown " + std::to_string(control));
  }
  bool IsChosen(int control) const override { return loaded_ && control == kColors0; }

 private:
  Log& log_;
  bool loaded_ = false;
};

class FormHostTest : public ::testing::Test {
 protected:
  FormHostTest() { host.Build(); }
  // Every kind of event a control delivers, as the port's controls deliver them.
  void DeliverEveryEvent() {
    tk::EventSink& sink = *host.Relay().sink;
    std::int16_t key = 'c';
    sink.Load();
    sink.Paint(tk::kWindowId);
    sink.Click(kClip);
    sink.KeyPress(key);
    sink.MouseDown(kClip, tk::kLeftButton, 0, 15, 15);
  }

  Log log;
  FakePort port{log};
  tk::FormHost host{Form1Design(), port};
  ProgramSink program{log};
};

// The window is drawn, refills first, the window's Paint before each surface's, once it is on
// the screen: at once where showing puts it there, else later, at the port's word.
TEST_F(FormHostTest, StartsInOrderAndDrawsOnceOnTheScreen) {
  const Log start{"Load", "Announce 0", "ShowFocusCue", "Show", "SetFocus 0"};
  Log drawn = start;
  for (const char* paint : {"Paint -1", "Paint 0", "Paint 1", "Paint 2", "Paint 3", "Paint 4",
                            "Paint 5", "Paint 6", "Paint 7", "Paint 11"}) {
    drawn.emplace_back(paint);
  }
  drawn.emplace_back("ServeEvents");
  Log later = start;
  later.emplace_back("ServeEvents");
  for (const bool on_screen : {true, false}) {
    log.clear();
    port.on_screen_when_shown = on_screen;
    EXPECT_EQ(host.Run(program), 3);
    EXPECT_EQ(log, on_screen ? drawn : later) << "on the screen at once: " << on_screen;
  }
}

// Events reach the program while the loop runs, and none once it has ended, returning or
// thrown out of.
TEST_F(FormHostTest, NoEventReachesTheProgramOnceTheLoopHasEnded) {
  for (const bool throws : {false, true}) {
    log.clear();
    port.serve = [this, throws] {
      host.Relay().sink->Click(kColors0 + 2);
      if (throws) {
        throw std::runtime_error("the queue failed");
      }
    };
    try {
      host.Run(program);
      EXPECT_FALSE(throws);
    } catch (const std::runtime_error&) {
      EXPECT_TRUE(throws);
    }
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.back(), "Click 2") << "the loop's own event, throws: " << throws;
    const Log run = log;
    DeliverEveryEvent();
    EXPECT_EQ(log, run) << "after a loop that throws: " << throws;
    EXPECT_EQ(host.Relay().sink, &tk::IgnoredEvents());
  }
}

// A key that clicks clicks once, moving the focus first where it moves it; the key preview
// sees every character, and a key it swallows goes no further.
TEST_F(FormHostTest, KeysClickAndThePreviewSeesThemFirst) {
  port.serve = [this] {
    log.clear();
    EXPECT_TRUE(host.ClickByKey(kColors0 + 3, tk::Key::NextArrow, 0));
    EXPECT_TRUE(host.ClickByKey(kClip, tk::Key::Enter, 0));
    EXPECT_FALSE(host.ClickByKey(kOption1_0, tk::Key::Space, 0));
    EXPECT_TRUE(host.ClickByAccessKey('C'));
    EXPECT_FALSE(host.ClickByAccessKey('Q'));
    std::int16_t copy = 'c';
    std::int16_t other = 'x';
    EXPECT_TRUE(host.PreviewKey(copy));
    EXPECT_FALSE(host.PreviewKey(other));
    EXPECT_EQ(
        log, (Log{"SetFocus 4", "Click 4", "Click 11", "Click 11", "KeyPress 99", "KeyPress 120"}));
  };
  host.Run(program);
}

// A copy that lands is said to a screen reader.
TEST_F(FormHostTest, ACopyThatLandsIsSaid) {
  host.SystemClipboard().SetText(tk::Chr(4));
  EXPECT_EQ(log, (Log{"SayNotice Copied colour code 4"}));
}

}  // namespace
