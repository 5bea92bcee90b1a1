// The window as it was designed: every property is fixed here and read from nowhere else.
#include <array>

#include "app/form1.h"

namespace {

#include "app/icons/hueplate-16.xpm"
#include "app/icons/hueplate-32.xpm"

constexpr tk::Color kBlack = 0x00000000;
constexpr tk::Color kWhite = 0x00FFFFFF;
constexpr tk::FontSpec kWindowFont{"MS Sans Serif", 8.25F, 400};
// Same face and size as the window's font; only the weight differs, bold 700 against regular 400.
constexpr tk::FontSpec kClipFont{"MS Sans Serif", 8.25F, 700};

// Swatch i stands 480 twips below swatch i - 1.
constexpr tk::ControlSpec Swatch(std::string_view name, std::string_view spoken, int index) {
  // Fields not set here, the back colour among them, keep the defaults of ControlSpec.
  tk::ControlSpec spec;
  spec.name = name;
  spec.accessible_name = spoken;
  spec.kind = tk::ControlKind::Surface;
  spec.left = 120;
  // Index 7 gives 120 + 480 * 7 = 3480, so the last swatch ends at 3855, within the window's
  // height of 3960. The step of 480 leaves 105 twips between neighbours; a height above 480 would
  // make them overlap.
  spec.top = 120 + 480 * index;
  spec.width = 375;
  spec.height = 375;
  spec.border = tk::Border::FixedSingle;
  // Lines drawn on a swatch invert the pixels under them and ignore the pen colour, so drawing the
  // same outline twice without a refill removes it.
  spec.draw_mode = tk::DrawMode::Invert;
  return spec;
}

constexpr tk::ControlSpec Caption(tk::ControlKind kind, std::string_view name,
                                  std::string_view caption, int left, int top, int width,
                                  int height) {
  tk::ControlSpec spec;
  spec.name = name;
  spec.kind = kind;
  spec.caption = caption;
  // The visible caption is also the spoken name, so changing one changes both.
  spec.accessible_name = caption;
  spec.left = left;
  spec.top = top;
  spec.width = width;
  spec.height = height;
  spec.back_color = kBlack;
  spec.fore_color = kWhite;
  return spec;
}

constexpr tk::ControlSpec Option(std::string_view name, std::string_view caption, int top,
                                 bool selected) {
  // Both options share this left edge and width, ending at 840 + 2175 = 3015 of the window's 3300.
  tk::ControlSpec spec = Caption(tk::ControlKind::RadioButton, name, caption, 840, top, 2175, 375);
  // The table passes true for one option only, which makes it the initial choice.
  spec.value = selected;
  return spec;
}

constexpr tk::ControlSpec Label() {
  tk::ControlSpec spec =
      Caption(tk::ControlKind::Label, "Label1", "Invisible", 600, 3600, 1215, 255);
  // The label still holds a place in the table, so it has an id like the other controls although
  // it never takes the focus.
  spec.takes_focus = false;
  return spec;
}

constexpr tk::ControlSpec ClipSurface() {
  tk::ControlSpec spec;
  // Not built with Caption(): only the spoken name is set, and the caption keeps its default.
  spec.name = "Clip";
  spec.accessible_name = "Copy into Clipboard";
  spec.kind = tk::ControlKind::Surface;
  spec.left = 720;
  spec.top = 960;
  spec.width = 2055;
  spec.height = 615;
  spec.back_color = kBlack;
  spec.font = kClipFont;
  return spec;
}

// In tab order; the index is the control id of form1.h.
constexpr std::array<tk::ControlSpec, kControlCount> kControls{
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

}  // namespace

const tk::WindowSpec& Form1Design() {
  // Built on the first call and shared by later ones, so the returned reference stays valid while
  // the program runs.
  static const tk::WindowSpec spec{
      .caption = "Hueplate",
      .left = 2625,
      .top = 1695,
      .width = 3300,
      .height = 3960,
      .back_color = kBlack,
      .font = kWindowFont,
      .icon_small = hueplate_16_xpm,
      .icon_large = hueplate_32_xpm,
      .controls = kControls,
  };
  return spec;
}
