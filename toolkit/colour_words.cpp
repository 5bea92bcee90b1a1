/*
 * Puts a colour into words for a screen reader. AccessibleDescription prefers the text written in
 * the design; failing that, a choice control is described by its background colour, as the nearest
 * name in the table followed by the exact hex value. The name is found by measuring the distance
 * to each entry, so every colour gets some name, however far off. Nothing is kept between calls.
 */
#include "toolkit/colour_words.h"

#include <array>
#include <cstdio>
#include <string_view>

namespace tk {

namespace {

// One table entry, with channels from 0 to 255. The words are spoken as they stand, so a name of
// several words keeps its spaces.
struct NamedColour {
  std::string_view words;
  int red, green, blue;
};

// The CSS named colours, spelt as words to be spoken; of two names for one colour, one (cyan,
// magenta, grey).
constexpr std::array<NamedColour, 139> kNamedColours{{
    {"alice blue", 240, 248, 255},
    {"antique white", 250, 235, 215},
    {"aquamarine", 127, 255, 212},
    {"azure", 240, 255, 255},
    {"beige", 245, 245, 220},
    {"bisque", 255, 228, 196},
    {"black", 0, 0, 0},
    {"blanched almond", 255, 235, 205},
    {"blue", 0, 0, 255},
    {"blue violet", 138, 43, 226},
    {"brown", 165, 42, 42},
    {"burly wood", 222, 184, 135},
    {"cadet blue", 95, 158, 160},
    {"chartreuse", 127, 255, 0},
    {"chocolate", 210, 105, 30},
    {"coral", 255, 127, 80},
    {"cornflower blue", 100, 149, 237},
    {"cornsilk", 255, 248, 220},
    {"crimson", 220, 20, 60},
    {"cyan", 0, 255, 255},
    {"dark blue", 0, 0, 139},
    {"dark cyan", 0, 139, 139},
    {"dark goldenrod", 184, 134, 11},
    {"dark grey", 169, 169, 169},
    {"dark green", 0, 100, 0},
    {"dark khaki", 189, 183, 107},
    {"dark magenta", 139, 0, 139},
    {"dark olive green", 85, 107, 47},
    {"dark orange", 255, 140, 0},
    {"dark orchid", 153, 50, 204},
    {"dark red", 139, 0, 0},
    {"dark salmon", 233, 150, 122},
    {"dark sea green", 143, 188, 143},
    {"dark slate blue", 72, 61, 139},
    {"dark slate grey", 47, 79, 79},
    {"dark turquoise", 0, 206, 209},
    {"dark violet", 148, 0, 211},
    {"deep pink", 255, 20, 147},
    {"deep sky blue", 0, 191, 255},
    {"dim grey", 105, 105, 105},
    {"dodger blue", 30, 144, 255},
    {"firebrick", 178, 34, 34},
    {"floral white", 255, 250, 240},
    {"forest green", 34, 139, 34},
    {"gainsboro", 220, 220, 220},
    {"ghost white", 248, 248, 255},
    {"gold", 255, 215, 0},
    {"goldenrod", 218, 165, 32},
    {"grey", 128, 128, 128},
    {"green", 0, 128, 0},
    {"green yellow", 173, 255, 47},
    {"honeydew", 240, 255, 240},
    {"hot pink", 255, 105, 180},
    {"indian red", 205, 92, 92},
    {"indigo", 75, 0, 130},
    {"ivory", 255, 255, 240},
    {"khaki", 240, 230, 140},
    {"lavender", 230, 230, 250},
    {"lavender blush", 255, 240, 245},
    {"lawn green", 124, 252, 0},
    {"lemon chiffon", 255, 250, 205},
    {"light blue", 173, 216, 230},
    {"light coral", 240, 128, 128},
    {"light cyan", 224, 255, 255},
    {"light goldenrod yellow", 250, 250, 210},
    {"light grey", 211, 211, 211},
    {"light green", 144, 238, 144},
    {"light pink", 255, 182, 193},
    {"light salmon", 255, 160, 122},
    {"light sea green", 32, 178, 170},
    {"light sky blue", 135, 206, 250},
    {"light slate grey", 119, 136, 153},
    {"light steel blue", 176, 196, 222},
    {"light yellow", 255, 255, 224},
    {"lime", 0, 255, 0},
    {"lime green", 50, 205, 50},
    {"linen", 250, 240, 230},
    {"magenta", 255, 0, 255},
    {"maroon", 128, 0, 0},
    {"medium aquamarine", 102, 205, 170},
    {"medium blue", 0, 0, 205},
    {"medium orchid", 186, 85, 211},
    {"medium purple", 147, 112, 219},
    {"medium sea green", 60, 179, 113},
    {"medium slate blue", 123, 104, 238},
    {"medium spring green", 0, 250, 154},
    {"medium turquoise", 72, 209, 204},
    {"medium violet red", 199, 21, 133},
    {"midnight blue", 25, 25, 112},
    {"mint cream", 245, 255, 250},
    {"misty rose", 255, 228, 225},
    {"moccasin", 255, 228, 181},
    {"navajo white", 255, 222, 173},
    {"navy", 0, 0, 128},
    {"old lace", 253, 245, 230},
    {"olive", 128, 128, 0},
    {"olive drab", 107, 142, 35},
    {"orange", 255, 165, 0},
    {"orange red", 255, 69, 0},
    {"orchid", 218, 112, 214},
    {"pale goldenrod", 238, 232, 170},
    {"pale green", 152, 251, 152},
    {"pale turquoise", 175, 238, 238},
    {"pale violet red", 219, 112, 147},
    {"papaya whip", 255, 239, 213},
    {"peach puff", 255, 218, 185},
    {"peru", 205, 133, 63},
    {"pink", 255, 192, 203},
    {"plum", 221, 160, 221},
    {"powder blue", 176, 224, 230},
    {"purple", 128, 0, 128},
    {"rebecca purple", 102, 51, 153},
    {"red", 255, 0, 0},
    {"rosy brown", 188, 143, 143},
    {"royal blue", 65, 105, 225},
    {"saddle brown", 139, 69, 19},
    {"salmon", 250, 128, 114},
    {"sandy brown", 244, 164, 96},
    {"sea green", 46, 139, 87},
    {"seashell", 255, 245, 238},
    {"sienna", 160, 82, 45},
    {"silver", 192, 192, 192},
    {"sky blue", 135, 206, 235},
    {"slate blue", 106, 90, 205},
    {"slate grey", 112, 128, 144},
    {"snow", 255, 250, 250},
    {"spring green", 0, 255, 127},
    {"steel blue", 70, 130, 180},
    {"tan", 210, 180, 140},
    {"teal", 0, 128, 128},
    {"thistle", 216, 191, 216},
    {"tomato", 255, 99, 71},
    {"turquoise", 64, 224, 208},
    {"violet", 238, 130, 238},
    {"wheat", 245, 222, 179},
    {"white", 255, 255, 255},
    {"white smoke", 245, 245, 245},
    {"yellow", 255, 255, 0},
    {"yellow green", 154, 205, 50},
}};

// How far apart two colours look: the distance in red, green and blue, weighted by how much
// the eye makes of each at that redness (the "redmean" approximation), times 256.
long Distance(Color color, const NamedColour& named) {
  // Halved as an integer, so an odd sum rounds down: 250 and 255 give 252. This mean shifts weight
  // between red and blue: the redder the pair, the more a red difference counts and the less a
  // blue one.
  const long red_mean = (RedOf(color) + named.red) / 2;
  // The sign of a difference does not matter, as each one is squared below.
  const long dr = RedOf(color) - named.red;
  const long dg = GreenOf(color) - named.green;
  const long db = BlueOf(color) - named.blue;
  // For the colour 250, 0, 0 against "red" the mean is 252 and only red differs, by 5, so the
  // result is 764 * 25 = 19100. The sum stays below 2558 * 255 * 255, about 166 million, so it
  // fits even where long has 32 bits. There is no square root and no division by 256: only the
  // order of the results counts, and both would leave it the same.
  return (512 + red_mean) * dr * dr + 1024 * dg * dg + (767 - red_mean) * db * db;
}

}  // namespace

std::string NearestColourName(Color color) {
  // Starting from the first entry means the pointer is never null; the loop measures that entry
  // once more, which changes nothing.
  const NamedColour* nearest = &kNamedColours.front();
  long best = Distance(color, *nearest);
  for (const NamedColour& named : kNamedColours) {
    const long distance = Distance(color, named);
    // Only a strictly smaller distance replaces the best, so of two equally near names the earlier
    // in the table wins, and reordering the table can change what is spoken. An exact match has
    // distance 0 and cannot be displaced: 0, 255, 0 is "lime", while "green" is 0, 128, 0.
    if (distance < best) {
      best = distance;
      nearest = &named;
    }
  }
  return std::string(nearest->words);
}

std::string HexOf(Color color) {
  // Eight characters hold the # sign, six digits and the closing null, which is enough while each
  // channel stays within 0 to 255. Orange, 255, 165, 0, becomes #FFA500.
  std::array<char, 8> text{};
  std::snprintf(text.data(), text.size(), "#%02X%02X%02X", RedOf(color), GreenOf(color),
                BlueOf(color));
  // The return type makes a string of its own from the characters before the local array goes
  // away.
  return text.data();
}

std::string AccessibleDescription(const ControlDesign& control, Color back_color) {
  // The design's own text comes first, so a choice control that has one does not speak its colour.
  if (!control.accessible_description.empty()) {
    return std::string(control.accessible_description);
  }
  if (IsChoice(control)) {
    // The background 250, 0, 0 gives "red, #FA0000". The hex part keeps two shades with the same
    // nearest name apart, so a change from one to the other still changes the text.
    return NearestColourName(back_color) + ", " + HexOf(back_color);
  }
  // An empty result stands for a control that has neither a text of its own nor a choice to
  // describe.
  return {};
}

}  // namespace tk
