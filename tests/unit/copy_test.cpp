// Copying against the recording toolkit: what reaches the clipboard, and when.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "program/form1.h"
#include "tests/unit/recording_toolkit.h"
#include "toolkit/clipboard.h"

namespace {

using testing_toolkit::Log;
using testing_toolkit::RecordingWindow;

std::string Escaped(int code) {
  char text[8];
  std::snprintf(text, sizeof text, "\\x%02x", code);
  return text;
}

Log CopyOps(int code) { return {"Clipboard.Clear", "Clipboard.SetText(" + Escaped(code) + ")"}; }

class CopyTest : public ::testing::Test {
 protected:
  CopyTest() : form(window) {
    form.Form_Load();
    form.Form_Paint();
    window.TakeLog();
  }
  RecordingWindow window;
  Form1 form;
};

TEST_F(CopyTest, EachSwatchCopiesItsCodeInEitherPalette) {
  form.Clip_Click();  // before any choice: the first swatch
  EXPECT_EQ(window.TakeLog(), CopyOps(1));
  for (std::int16_t palette = 0; palette < 2; ++palette) {
    form.Option1_Click(palette);
    for (std::int16_t index = 0; index < 8; ++index) {
      form.Colors_Click(index);
      window.TakeLog();
      form.Clip_Click();
      EXPECT_EQ(window.TakeLog(), CopyOps(index + 1)) << "palette " << palette;
      EXPECT_EQ(window.clipboard.text, std::string(1, static_cast<char>(index + 1)));
    }
  }
}

TEST_F(CopyTest, CopyChangesNothingElse) {
  form.Colors_Click(2);
  window.TakeLog();
  form.Clip_Click();
  EXPECT_EQ(window.TakeLog(), CopyOps(3));  // no drawing, no state read from the controls
  EXPECT_EQ(form.SelectedColor, 2);
  EXPECT_EQ(form.ButtonDown, tk::False);
}

// Only the characters "c" and "C" copy; the code goes on to the focused control unchanged.
TEST_F(CopyTest, KeyPressCopiesOnlyOnLowerOrUpperC) {
  struct Case {
    int code;
    bool copies;
  };
  const Case cases[] = {
      {'c', true},        {'C', true},  {'x', false},  {'d', false},
      {'0', false},       {'9', false}, {3, false},  // Ctrl+C
      {'c' + 256, false},  // not the same character, though its low byte is
      {0, false},         {' ', false}, {0xE7, false},  // ç
  };
  form.Colors_Click(4);
  window.TakeLog();
  for (const Case& c : cases) {
    auto key = static_cast<std::int16_t>(c.code);
    form.Form_KeyPress(key);
    EXPECT_EQ(key, c.code) << "the key code is left alone";
    EXPECT_EQ(window.TakeLog(), c.copies ? CopyOps(5) : Log{}) << "code " << c.code;
  }
}

TEST_F(CopyTest, EventsReachTheCopy) {
  form.Click(kClip);
  EXPECT_EQ(window.TakeLog(), CopyOps(1));
  std::int16_t key = 'C';
  form.KeyPress(key);
  EXPECT_EQ(window.TakeLog(), CopyOps(1));
}

// A clipboard another program holds for the first `busy` tries, where the window handles
// `meanwhile` (the user's input) in each wait between tries.
class HeldClipboard final : public tk::ClipboardPort {
 public:
  int busy = 0;
  std::function<void(int wait)> meanwhile;
  std::string text = "held";

  bool TryClear() override {
    if (Refused()) {
      return false;
    }
    text.clear();
    return true;
  }
  bool TrySetText(std::string_view new_text) override {
    if (Refused()) {
      return false;
    }
    text = new_text;
    return true;
  }
  void Pause(std::chrono::milliseconds /*duration*/) override {
    if (meanwhile) {
      meanwhile(++waits_);
    }
  }
  void Alert() override { text += " (alert)"; }

 private:
  bool Refused() { return busy-- > 0; }
  int waits_ = 0;
};

// Clearing may wait for another program that holds the clipboard, with the window answering
// the user meanwhile. A choice made then is no copy: what lands is the code chosen when the copy
// was asked for. A copy asked for meanwhile joins the waiting one, and the newest copy wins.
TEST_F(CopyTest, WhatLandsIsTheCodeChosenWhenTheCopyWasAskedFor) {
  struct Case {
    const char* name;
    int busy;         // held while clearing (up to 20 tries), then while setting
    bool copy_again;  // the user also copies again after the new choice
    char lands;
  };
  const Case cases[] = {
      {"held while clearing", 3, false, '\x02'},
      {"held past the clear, into the set", 25, false, '\x02'},
      {"a new choice, then a copy of it", 3, true, '\x07'},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HeldClipboard port;
    tk::PatientClipboard clipboard(port);
    form.Clipboard = &clipboard;
    form.Colors_Click(1);
    port.busy = c.busy;
    port.meanwhile = [&](int wait) {
      if (wait == 1) {
        form.Colors_Click(6);  // Down, a click on another swatch
        if (c.copy_again) {
          form.Clip_Click();
        }
      }
    };
    form.Clip_Click();
    EXPECT_EQ(port.text, std::string(1, c.lands));
    EXPECT_EQ(form.SelectedColor, 6);
  }
}

// What a screen reader is told when a copy lands, as the design gives the toolkit its words.
TEST(CopiedWordsTest, NameTheCodeThatLanded) {
  const auto copied = Form1Design().words.copied;
  EXPECT_EQ(copied("\x01"), "Copied colour code 1");
  EXPECT_EQ(copied("\x08"), "Copied colour code 8");
  for (const char* other : {"", "\x09", "c", "\x01\x02"}) {
    EXPECT_EQ(copied(other), "Copied") << other;
  }
}

}  // namespace
