// Copying: the selected swatch's code, 1 to 8, as a one-character text on the clipboard.
#include <cstdint>
#include <string>

#include "program/form1.h"

// The code is read before the clear: a clear may wait for another program that holds the
// clipboard, and the window answers the user meanwhile, so a swatch chosen then must not change
// what this copy puts. (A copy asked for meanwhile joins this one; the newest copy wins.)
void Form1::Clip_Click() {
  const auto code = static_cast<std::int16_t>(SelectedColor + 1);
  Clipboard->Clear();
  Clipboard->SetText(tk::Chr(std::int32_t{code}));
}

// The test is on the character a key produces, not on the key: Ctrl+C gives code 3 and does
// not copy. The code goes on to the focused control unchanged.
void Form1::Form_KeyPress(std::int16_t& KeyAscii) {
  const std::string key = tk::Chr(std::int32_t{KeyAscii});
  if (key == "c" || key == "C") {
    Clip_Click();
  }
}
