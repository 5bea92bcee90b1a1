// The copy button: Clip painted as a push button shaded in 192 greys, with its caption and an
// underscore under the C that copies. It looks pressed while a press, or a held left button,
// stays over its middle part. The look is decoration only; the copy is Clip's Click.
#include <string_view>

#include "program/form1.h"

namespace {
constexpr std::string_view kCaption = "Copy into Clipboard";
constexpr tk::Color kWhite = 0x00FFFFFF;
constexpr tk::Color kBlack = 0x00000000;
}  // namespace

void Form1::DoButton(tk::Flag State, float X, float Y, std::optional<tk::Flag> RedrawOnly) {
  // The pressed look answers only inside the middle: an eighth of the size off each edge,
  // bounds included. The four comparisons only read numbers, so stopping at the first that
  // fails changes nothing.
  const float W = Clip->Width();
  const float H = Clip->Height();
  const bool inside =
      X >= W / 512 * 64 && Y >= H / 512 * 64 && X <= W - W / 512 * 64 && Y <= H - H / 512 * 64;

  // The flag and the caption colour are set before painting, which reads them.
  if (inside && State != tk::False) {
    if (ButtonDown == tk::False) {
      ButtonDown = tk::True;
      Clip->SetForeColor(kWhite);
      DrawButton();
    }
  } else if (ButtonDown != tk::False) {
    ButtonDown = tk::False;
    Clip->SetForeColor(kBlack);
    DrawButton();
  }

  // A repaint that fails leaves the state as set above and ends here without a word.
  try {
    if (RedrawOnly.has_value() && *RedrawOnly == tk::True) {
      DrawButton();
    }
  } catch (...) {  // NOLINT(bugprone-empty-catch): the button has no way to report it
  }
}

void Form1::DrawButton() {
  const float W = Clip->Width();
  const float H = Clip->Height();
  // Nested boxes from the edge inwards, each drawn over the last: released, grey 64 at the
  // edge to white in the middle; pressed, the other way round. Nothing is cleared first.
  for (int i = 64; i <= 255; ++i) {
    const int g = ButtonDown != tk::False ? 255 - i : i;
    const auto step = static_cast<float>(i);
    Clip->Line(W / 1024 * step, H / 512 * step, W - W / 1024 * step, H - H / 512 * step,
               tk::Rgb(g, g, g));
  }

  // The caption centred by its own size, and the underscore where the caption starts.
  Clip->SetCurrentX((W - Clip->TextWidth(kCaption)) / 2);
  Clip->SetCurrentY((H - Clip->TextHeight(kCaption)) / 2);
  Clip->Print(kCaption);
  Clip->SetCurrentX((W - Clip->TextWidth(kCaption)) / 2);
  Clip->SetCurrentY((H - Clip->TextHeight(kCaption)) / 2);
  Clip->Print("_");
}

void Form1::Clip_MouseDown(std::int16_t /*Button*/, std::int16_t /*Shift*/, float X, float Y) {
  DoButton(tk::True, X, Y);
}

void Form1::Clip_MouseMove(std::int16_t Button, std::int16_t /*Shift*/, float X, float Y) {
  DoButton((Button & tk::kLeftButton) != 0 ? tk::True : tk::False, X, Y);
}

void Form1::Clip_MouseUp(std::int16_t /*Button*/, std::int16_t /*Shift*/, float X, float Y) {
  DoButton(tk::False, X, Y);
}

void Form1::Clip_Paint() { DoButton(tk::False, 0, 0, tk::True); }

// The pointer over the window's own background: the button lets go of its pressed look.
void Form1::Form_MouseMove(std::int16_t /*Button*/, std::int16_t /*Shift*/, float /*X*/,
                           float /*Y*/) {
  DoButton(tk::False, 0, 0);
}
