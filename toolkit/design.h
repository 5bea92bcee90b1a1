// Design-time description of a window and its controls: the properties a backend needs to
// build them. Plain data, fixed when the program is written and never read from anywhere else.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "toolkit/toolkit.h"

namespace tk {

enum class ControlKind { Surface, RadioButton, Label };
enum class Border { None, FixedSingle };
// A fixed single border (a sunken 3-D edge) is this many logical pixels on each side.
inline constexpr int kFixedSingleBorderPixels = 2;
constexpr int BorderPixels(Border border) {
  return border == Border::FixedSingle ? kFixedSingleBorderPixels : 0;
}
// The keys that click a drawing surface while it has the focus.
enum class ClickKeys { None, Space, SpaceAndEnter };
// What a drawing surface is to assistive technology (screen readers): every one of the
// program's is clicked, as one of a set of choices or as a push button.
enum class AccessibleRole { Choice, PushButton };

struct FontDesign {
  std::string_view face;  // the preferred family; a backend falls back to the nearest one
  float points = 8.25F;
  int weight = 400;  // 400 regular, 700 bold
  // Faces made to `face`'s widths, in the order a backend prefers them where `face` is missing
  // (toolkit/caption_fit.h).
  std::span<const std::string_view> same_widths;
};

struct ControlDesign {
  std::string_view name;  // e.g. "Colors0", "Option11", "Clip"
  ControlKind kind = ControlKind::Surface;
  int left = 0, top = 0, width = 0, height = 0;  // twips, in the window's client area
  std::string_view caption;
  std::string_view accessible_name;
  // What a screen reader is told of it besides its name; none: for a choice surface, the
  // colour it shows (toolkit/colour_words.h).
  std::string_view accessible_description;
  std::optional<Color> back_color;  // none: the toolkit's default
  std::optional<Color> fore_color;  // none: the toolkit's default text colour
  std::optional<FontDesign> font;   // none: the window's font
  Border border = Border::None;
  DrawMode draw_mode = DrawMode::CopyPen;
  bool value = false;  // radio buttons: selected when the window is created
  bool takes_focus = true;
  ClickKeys click_keys = ClickKeys::None;            // drawing surfaces
  AccessibleRole role = AccessibleRole::PushButton;  // drawing surfaces
  char access_key = 0;  // Alt and this letter click the control wherever the focus is; 0: none
  // Twips the caption keeps clear at an end it may reach, when a face wider than the design's
  // must be fitted (toolkit/caption_fit.h).
  int caption_clearance = 0;
};

// A drawing surface that is one of a set of choices (a swatch).
constexpr bool IsChoice(const ControlDesign& control) {
  return control.kind == ControlKind::Surface && control.role == AccessibleRole::Choice;
}

// What the toolkit says and names for the program, in the program's words.
struct ProgramWords {
  // Starts each line the program says on a terminal ("hueplate: cannot start: ...").
  std::string_view command;
  // Starts a message shown in a box ("Hueplate could not start: ..."), and the names of the
  // program's window classes where the system has them (Win32: "HueplateForm").
  std::string_view name;
  // What a screen reader is told when `text` has landed on the clipboard.
  std::string (*copied)(std::string_view text) = nullptr;
};

struct WindowDesign {
  ProgramWords words;
  std::string_view caption;
  int left = 0, top = 0, width = 0, height = 0;  // twips: the client area on the screen
  Color back_color = 0;
  FontDesign font;                          // the window's default font for its controls
  const char* const* icon_small = nullptr;  // 16 x 16 XPM image
  const char* const* icon_large = nullptr;  // 32 x 32 XPM image
  // The name of the program's desktop entry, without ".desktop": a desktop finds the window's
  // icon and launcher by it, whatever the program's file is called.
  std::string_view desktop_entry;
  // The controls in tab order: index i has tab index i and is control id i.
  std::span<const ControlDesign> controls;
};

}  // namespace tk
