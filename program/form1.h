// The program's one window: its controls, the data it owns, and its event handlers.
//
// The handlers are plain member functions named by control and event; they are defined beside
// the code they belong to. Routing in form1.cpp connects the toolkit's events to them:
//
//   chart/palettes.cpp   Form_Load, Option1_Click       the palettes, and switching them
//   chart/selection.cpp  Colors_Click, Form_Paint       choosing a swatch, and its mark
//   copy/copy.cpp        Clip_Click, Form_KeyPress      the copy
//   copy/button.cpp      Clip_MouseDown, Clip_MouseMove, Clip_MouseUp, Clip_Paint,
//                        Form_MouseMove, DoButton, DrawButton   the copy button's look
//   program/form1.cpp    the constructor and the routing (Load, Paint, Click, ...)
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "toolkit/design.h"
#include "toolkit/toolkit.h"

// Control ids: the index of each control in the design table, which is also its tab index.
enum Form1Control : int {
  kColors0 = 0,    // Colors(0) .. Colors(7) are ids 0 .. 7
  kOption1_0 = 8,  // Option1(0) and Option1(1); their design names are Option10, Option11
  kOption1_1 = 9,
  kLabel1 = 10,
  kClip = 11,
  kControlCount = 12,
};

// The design of the window: caption, place, colours and the twelve controls.
const tk::WindowDesign& Form1Design();

class Form1 final : public tk::EventSink {
 public:
  explicit Form1(tk::Window& window);

  // Controls, by their design names.
  std::array<tk::Surface*, 8> Colors{};
  std::array<tk::RadioButton*, 2> Option1{};
  tk::Surface* Clip = nullptr;
  tk::Clipboard* Clipboard = nullptr;  // the system clipboard

  // Data owned by the window.
  std::int16_t SelectedColor = 0;  // index of the selected swatch, 0 to 7
  tk::Flag ButtonDown = tk::False;

  // Event handlers, also called directly as procedures.
  void Form_Load();                            // chart start-up
  void Form_Paint();                           // draws the selection mark again
  void Colors_Click(std::int16_t Index);       // selects a swatch
  void Option1_Click(std::int16_t Index);      // switches the palette
  void Clip_Click();                           // copies the selected code
  void Form_KeyPress(std::int16_t& KeyAscii);  // copies on "c" or "C"
  void Clip_MouseDown(std::int16_t Button, std::int16_t Shift, float X, float Y);
  void Clip_MouseMove(std::int16_t Button, std::int16_t Shift, float X, float Y);
  void Clip_MouseUp(std::int16_t Button, std::int16_t Shift, float X, float Y);
  void Clip_Paint();
  void Form_MouseMove(std::int16_t Button, std::int16_t Shift, float X, float Y);

  // The copy button's look: updates ButtonDown from a pointer position in twips over Clip,
  // repainting on a change, and once more when RedrawOnly is given and true.
  void DoButton(tk::Flag State, float X, float Y, std::optional<tk::Flag> RedrawOnly = {});
  void DrawButton();  // paints Clip in the look ButtonDown selects

  // Routing of the toolkit's events to the handlers above.
  void Load() override;
  void Paint(int control) override;
  void Click(int control) override;
  void KeyPress(std::int16_t& key_ascii) override;
  void MouseDown(int control, std::int16_t button, std::int16_t shift, float x, float y) override;
  void MouseMove(int control, std::int16_t button, std::int16_t shift, float x, float y) override;
  void MouseUp(int control, std::int16_t button, std::int16_t shift, float x, float y) override;
  bool IsChosen(int control) const override;  // the swatch of SelectedColor
};
