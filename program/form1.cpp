/*
 * Looks up the controls once, then sorts the toolkit's control events by id and turns ids into
 * array indexes for the handlers; an id with no branch is ignored.
 */
#include "program/form1.h"

namespace {
bool IsSwatch(int control) { return control >= kColors0 && control < kColors0 + 8; }
bool IsOption(int control) { return control == kOption1_0 || control == kOption1_1; }
}  // namespace

// The form keeps plain pointers to what window hands out and frees none of them, so window must
// outlive it.
Form1::Form1(tk::Window& window) {
  for (int i = 0; i < 8; ++i) {
    Colors.at(i) = &window.SurfaceAt(kColors0 + i);
  }
  Option1[0] = &window.RadioAt(kOption1_0);
  Option1[1] = &window.RadioAt(kOption1_1);
  Clip = &window.SurfaceAt(kClip);
  Clipboard = &window.SystemClipboard();
}

void Form1::Load() { Form_Load(); }

void Form1::Paint(int control) {
  if (control == tk::kWindowId) {
    Form_Paint();
  } else if (control == kClip) {
    Clip_Paint();
  }
}

void Form1::Click(int control) {
  if (IsSwatch(control)) {
    Colors_Click(static_cast<std::int16_t>(control - kColors0));
  } else if (IsOption(control)) {
    // Id 9 gives Index 1, which Option1_Click uses directly as the palette column, so the option
    // ids must stay consecutive and in palette order.
    Option1_Click(static_cast<std::int16_t>(control - kOption1_0));
  } else if (control == kClip) {
    Clip_Click();
  }
}

void Form1::KeyPress(std::int16_t& key_ascii) { Form_KeyPress(key_ascii); }

void Form1::MouseDown(int control, std::int16_t button, std::int16_t shift, float x, float y) {
  if (control == kClip) {
    Clip_MouseDown(button, shift, x, y);
  }
}

void Form1::MouseMove(int control, std::int16_t button, std::int16_t shift, float x, float y) {
  if (control == kClip) {
    Clip_MouseMove(button, shift, x, y);
  } else if (control == tk::kWindowId) {
    Form_MouseMove(button, shift, x, y);
  }
}

void Form1::MouseUp(int control, std::int16_t button, std::int16_t shift, float x, float y) {
  if (control == kClip) {
    Clip_MouseUp(button, shift, x, y);
  }
}

// With SelectedColor 3 only id 3 answers true; the radio buttons never do.
bool Form1::IsChosen(int control) const { return control == kColors0 + SelectedColor; }
