// A toolkit that draws nothing and records every operation the program makes on it, in order,
// with its arguments, as text such as "Colors3.Line(118.125,118.125,196.875,196.875,0)".
#pragma once

#include <array>
#include <iomanip>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "program/form1.h"
#include "toolkit/toolkit.h"

namespace testing_toolkit {

using Log = std::vector<std::string>;

// Gives uppercase digits with no prefix and no leading zeros, so 0x00FF00 is logged as "FF00" and
// black as "0"; expected log lines must be written the same way.
inline std::string Hex(tk::Color color) {
  std::ostringstream out;
  out << std::hex << std::uppercase << color;
  return out.str();
}

class RecordingSurface final : public tk::Surface {
 public:
  // The log is held by reference and shared with the other recorders, which gives one order across
  // all of them. It must outlive the surface.
  RecordingSurface(std::string name, Log& log, float width, float height, float inner_width,
                   float inner_height)
      : name_(std::move(name)),
        log_(log),
        width_(width),
        height_(height),
        inner_width_(inner_width),
        inner_height_(inner_height) {}

  // Size queries are logged like drawing calls, so a test that compares whole logs also notices an
  // added, dropped or reordered read.
  float Width() const override { return Read("Width", width_); }
  float Height() const override { return Read("Height", height_); }
  float ScaleWidth() const override { return Read("ScaleWidth", inner_width_); }
  float ScaleHeight() const override { return Read("ScaleHeight", inner_height_); }
  void SetBackColor(tk::Color color) override {
    back_color = color;
    Say("BackColor=" + Hex(color));
  }
  void SetForeColor(tk::Color color) override {
    fore_color = color;
    Say("ForeColor=" + Hex(color));
  }
  void Cls() override { Say("Cls"); }
  // A call without a colour leaves the fifth argument out, so it can be told from one that passes
  // black, which ends in ",0)".
  void Line(float x1, float y1, float x2, float y2, std::optional<tk::Color> color) override {
    if (fail_drawing) {
      // Logged before the throw, so the failed attempt still shows in the log, without its
      // coordinates.
      Say("Line failed");
      throw std::runtime_error("drawing failed");
    }
    std::ostringstream out;
    // The default six significant digits would round 1936.875 to 1936.88; with 17 such fractions
    // print in full.
    out.precision(17);
    out << "Line(" << x1 << "," << y1 << "," << x2 << "," << y2;
    if (color) {
      out << "," << Hex(*color);
    }
    out << ")";
    Say(out.str());
  }
  void SetCurrentX(float x) override { Say("CurrentX=" + Number(x)); }
  void SetCurrentY(float y) override { Say("CurrentY=" + Number(y)); }
  float TextWidth(std::string_view text) const override {
    // Six pixels a character at 15 twips a pixel: four characters measure 360 twips. The height of
    // 195 is 13 pixels, whatever the text.
    return Read("TextWidth(" + std::string(text) + ")",
                15.0F * 6 * static_cast<float>(text.size()));
  }
  float TextHeight(std::string_view text) const override {
    return Read("TextHeight(" + std::string(text) + ")", 195.0F);
  }
  void Print(std::string_view text) override { Say("Print(" + std::string(text) + ")"); }

  tk::Color back_color = 0;
  tk::Color fore_color = 0;
  bool fail_drawing = false;  // Line throws, as a drawing that fails would

 private:
  static std::string Number(float value) {
    std::ostringstream out;
    out.precision(17);
    out << value;
    return out.str();
  }
  // Const methods can append because log_ is a reference, and the constness of the surface doesn't
  // extend to the log it refers to.
  void Say(const std::string& what) const { log_.push_back(name_ + "." + what); }
  float Read(const std::string& what, float value) const {
    Say(what);
    return value;
  }

  std::string name_;
  Log& log_;
  float width_, height_, inner_width_, inner_height_;
};

class RecordingRadio final : public tk::RadioButton {
 public:
  RecordingRadio(std::string name, Log& log) : name_(std::move(name)), log_(log) {}
  // Each query is logged, but a test that sets `value` directly leaves no entry.
  tk::Flag Value() const override {
    log_.push_back(name_ + ".Value");
    return value;
  }
  tk::Flag value = tk::False;

 private:
  std::string name_;
  Log& log_;
};

class RecordingClipboard final : public tk::Clipboard {
 public:
  explicit RecordingClipboard(Log& log) : log_(log) {}
  void Clear() override {
    log_.push_back("Clipboard.Clear");
    text.clear();
  }
  // The text is logged as its byte values: Clipboard.SetText(\x01).
  void SetText(std::string_view new_text) override {
    std::ostringstream bytes;
    // The cast to unsigned char keeps bytes from 0x80 up from being sign-extended into longer hex,
    // and the cast to int prints a number instead of a character. The width is repeated for each
    // byte because a stream resets it after every output.
    for (const char c : new_text) {
      bytes << "\\x" << std::hex << std::setw(2) << std::setfill('0')
            << static_cast<int>(static_cast<unsigned char>(c));
    }
    log_.push_back("Clipboard.SetText(" + bytes.str() + ")");
    text = new_text;
  }
  std::string text;

 private:
  Log& log_;
};

// The twelve controls of Form1 at their designed sizes: swatches 25 x 25 pixels with a
// two-pixel border (21 x 21 inside), Clip 137 x 41 pixels without one.
class RecordingWindow final : public tk::Window {
 public:
  RecordingWindow() : clipboard(log) {
    for (int i = 0; i < 8; ++i) {
      // Sizes are in twips, 15 to a pixel: 25 pixels are 375 and the 21 inside the border are 315.
      // Clip's 137 x 41 become 2055 x 615, inner and outer alike.
      swatches[i] = std::make_unique<RecordingSurface>("Colors" + std::to_string(i), log, 375.0F,
                                                       375.0F, 315.0F, 315.0F);
    }
    clip = std::make_unique<RecordingSurface>("Clip", log, 2055.0F, 615.0F, 2055.0F, 615.0F);
    options[0] = std::make_unique<RecordingRadio>("Option10", log);
    options[1] = std::make_unique<RecordingRadio>("Option11", log);
    // Set directly, so the log is still empty when the program first uses the window.
    options[0]->value = tk::True;
  }

  tk::Surface& SurfaceAt(int control) override {
    // The control id serves as the swatch index unchanged, so any id other than Clip's and 0 to 7
    // makes at() throw std::out_of_range.
    return control == kClip ? *clip : *swatches.at(static_cast<std::size_t>(control));
  }
  tk::RadioButton& RadioAt(int control) override {
    // The first option's id maps to 0 and the next to 1; a lower id turns into a huge index, which
    // at() rejects too.
    return *options.at(static_cast<std::size_t>(control - kOption1_0));
  }
  tk::Clipboard& SystemClipboard() override { return clipboard; }
  // Returns at once and delivers no event; a test calls the program's event methods itself.
  int Run(tk::EventSink& /*sink*/) override { return 0; }

  // Hands over the entries so far and leaves the log empty, so the next step can be compared
  // alone. The log object stays in place, which keeps the recorders' references valid.
  Log TakeLog() { return std::exchange(log, {}); }

  // Declared before the recorders that refer to it, so it is constructed first and destroyed last.
  Log log;
  std::array<std::unique_ptr<RecordingSurface>, 8> swatches;
  std::unique_ptr<RecordingSurface> clip;
  std::array<std::unique_ptr<RecordingRadio>, 2> options;
  RecordingClipboard clipboard;
};

}  // namespace testing_toolkit
