// The window as it was designed: every property is fixed here and read from nowhere else.
#include <array>
#include <string>
#include <string_view>

#include "program/form1.h"

namespace {

#include "program/icons/hueplate-16.xpm"
#include "program/icons/hueplate-32.xpm"

constexpr tk::Color kBlack = 0x00000000;
constexpr tk::Color kWhite = 0x00FFFFFF;
// The faces made to MS Sans Serif's widths, the nearest first: the captions fit as designed in
// any of them.
constexpr std::array<std::string_view, 3> kSameWidths{"Microsoft Sans Serif", "Liberation Sans",
                                                      "Arial"};
constexpr tk::FontDesign kWindowFont{"MS Sans Serif", 8.25F, 400, kSameWidths};
constexpr tk::FontDesign kClipFont{"MS Sans Serif", 8.25F, 700, kSameWidths};

// What a screen reader is told when a copy lands: "Copied colour code 4" for the code 4 alone,
// else "Copied".
std::string CopiedWords(std::string_view text) {
  if (text.size() == 1 && text[0] >= 1 && text[0] <= 8) {
    return "Copied colour code " + std::to_string(static_cast<int>(text[0]));
  }
  return "Copied";
}

// Swatch i stands 480 twips below swatch i - 1.
// Code 8 makes text invisible: that, not its stand-in colour, is what it shows.
constexpr tk::ControlDesign Swatch(std::string_view name, std::string_view spoken, int index) {
  tk::ControlDesign design;
  design.name = name;
  design.accessible_name = spoken;
  design.kind = tk::ControlKind::Surface;
  design.left = 120;
  design.top = 120 + 480 * index;
  design.width = 375;
  design.height = 375;
  design.border = tk::Border::FixedSingle;
  design.draw_mode = tk::DrawMode::Invert;
  design.click_keys = tk::ClickKeys::Space;  // so the keyboard alone can choose a colour
  design.role = tk::AccessibleRole::Choice;  // one of eight, like a radio button
  if (index == 7) {
    design.accessible_description = "Invisible";  // as Label1 says beside it
  }
  return design;
}

constexpr tk::ControlDesign Caption(tk::ControlKind kind, std::string_view name,
                                    std::string_view caption, int left, int top, int width,
                                    int height) {
  tk::ControlDesign design;
  design.name = name;
  design.kind = kind;
  design.caption = caption;
  design.accessible_name = caption;
  design.left = left;
  design.top = top;
  design.width = width;
  design.height = height;
  design.back_color = kBlack;
  design.fore_color = kWhite;
  design.caption_clearance = 2 * tk::kTwipsPerPixel;  // 2 px before the right edge
  return design;
}

constexpr tk::ControlDesign Option(std::string_view name, std::string_view caption, int top,
                                   bool selected) {
  tk::ControlDesign design =
      Caption(tk::ControlKind::RadioButton, name, caption, 840, top, 2175, 375);
  design.value = selected;
  return design;
}

constexpr tk::ControlDesign Label() {
  tk::ControlDesign design =
      Caption(tk::ControlKind::Label, "Label1", "Invisible", 600, 3600, 1215, 255);
  design.takes_focus = false;
  return design;
}

constexpr tk::ControlDesign ClipSurface() {
  tk::ControlDesign design;
  design.name = "Clip";
  design.accessible_name = "Copy into Clipboard";
  design.kind = tk::ControlKind::Surface;
  design.left = 720;
  design.top = 960;
  design.width = 2055;
  design.height = 615;
  design.back_color = kBlack;
  design.font = kClipFont;
  design.click_keys = tk::ClickKeys::SpaceAndEnter;  // as a push button
  design.role = tk::AccessibleRole::PushButton;
  design.access_key = 'C';  // the caption's underlined C
  // What DrawButton writes on it, and how far in it must stay: the shaded face starts a
  // sixteenth of the width in from each end, and the caption keeps 2 px off it.
  design.caption = "Copy into Clipboard";
  design.caption_clearance = (design.width / 16) + (2 * tk::kTwipsPerPixel);
  return design;
}

// In tab order; the index is the control id of form1.h.
constexpr std::array<tk::ControlDesign, kControlCount> kControls{
    Swatch("Colors0", "Colour code 1", 0),
    Swatch("Colors1", "Colour code 2", 1),
    Swatch("Colors2", "Colour code 3", 2),
    Swatch("Colors3", "Colour code 4", 3),
    Swatch("Colors4", "Colour code 5", 4),
    Swatch("Colors5", "Colour code 6", 5),
    Swatch("Colors6", "Colour code 7", 6),
    Swatch("Colors7", "Colour code 8", 7),
    Option("Option10", "Mission Briefing Colors", 240, true),
    Option("Option11", "Trigger Text Colors", 600, false),
    Label(),
    ClipSurface(),
};

// Each row stands at the index of its control id: a row moved is a compile error.
constexpr bool RowIs(Form1Control id, std::string_view name) {
  return kControls.at(static_cast<std::size_t>(id)).name == name;
}
static_assert(RowIs(kColors0, "Colors0") && RowIs(kOption1_0, "Option10") &&
              RowIs(kOption1_1, "Option11") && RowIs(kLabel1, "Label1") && RowIs(kClip, "Clip"));
static_assert(kControls.at(kColors0 + 7).name == "Colors7");
static_assert(kControls.at(kOption1_0).kind == tk::ControlKind::RadioButton &&
              kControls.at(kClip).kind == tk::ControlKind::Surface);

}  // namespace

const tk::WindowDesign& Form1Design() {
  static const tk::WindowDesign design{
      .words = {.command = "hueplate", .name = "Hueplate", .copied = CopiedWords},
      .caption = "Hueplate",
      .left = 2625,
      .top = 1695,
      .width = 3300,
      .height = 3960,
      .back_color = kBlack,
      .font = kWindowFont,
      .icon_small = hueplate_16_xpm,
      .icon_large = hueplate_32_xpm,
      .desktop_entry = "hueplate",
      .controls = kControls,
  };
  return design;
}
