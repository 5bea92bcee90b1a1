// Build tool: writes the program's Windows icon (.ico) from the XPM images that are the one
// source of the pictures. Each image becomes a 16-colour bitmap with its transparency mask.
//
//   xpm_to_ico OUT.ico IMAGE.xpm...
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

// One picture as Read fills it and Bitmap uses it. The pixels run row by row from the top left,
// width times height of them. Read appends to both vectors, so it needs a fresh Image.
struct Image {
  int width = 0, height = 0;
  std::vector<std::uint32_t> palette;  // 0x00RRGGBB, at most 16
  std::vector<int> pixels;             // palette index, or -1 where transparent
};

// The quoted strings of an XPM file, in order.
std::vector<std::string> QuotedStrings(std::istream& in) {
  std::vector<std::string> strings;
  std::string line;
  while (std::getline(in, line)) {
    // The first and the last quote of the line bound the string, so a line gives at most one. With
    // a single quote both searches find the same place, and close > open drops the line.
    const auto open = line.find('"');
    const auto close = line.rfind('"');
    if (open != std::string::npos && close > open) {
      strings.push_back(line.substr(open + 1, close - open - 1));
    }
  }
  return strings;
}

bool Read(const char* path, Image& image) {
  std::ifstream in(path);
  const std::vector<std::string> s = QuotedStrings(in);
  // A file that cannot be opened also ends here, since it yields no strings.
  if (s.empty()) {
    return false;
  }
  int colours = 0;
  int chars = 0;
  std::istringstream(s[0]) >> image.width >> image.height >> colours >> chars;
  // Seventeen colours allow for sixteen opaque ones and a transparent one. The loops below index s
  // unchecked, so the strings are counted first: 32 rows and 5 colours need 38.
  if (chars != 1 || colours > 17 || static_cast<int>(s.size()) < 1 + colours + image.height) {
    return false;
  }
  std::map<char, int> index;
  for (int i = 1; i <= colours; ++i) {
    const char key = s[i][0];
    // The colour is what follows the last space: "a c #FF8000" gives "#FF8000". The key is taken
    // by position, so a space can be a key too.
    const std::string value = s[i].substr(s[i].rfind(' ') + 1);
    if (value == "None") {
      index[key] = -1;
    } else {
      // The index is the size before the push. None takes no palette entry, so the opaque colours
      // stay numbered without gaps.
      index[key] = static_cast<int>(image.palette.size());
      image.palette.push_back(static_cast<std::uint32_t>(std::stoul(value.substr(1), nullptr, 16)));
    }
  }
  // Seventeen opaque colours pass the first check but do not fit a 4-bit index.
  if (image.palette.size() > 16) {
    return false;
  }
  for (int y = 0; y < image.height; ++y) {
    const std::string& row = s[1 + colours + y];
    for (int x = 0; x < image.width; ++x) {
      // Either at throws, for a row that is too short or a character without a colour, and the
      // tool ends before it opens the output.
      image.pixels.push_back(index.at(row.at(x)));
    }
  }
  return true;
}

int PixelAt(const Image& image, int x, int y) {
  return image.pixels[(static_cast<std::size_t>(y) * static_cast<std::size_t>(image.width)) +
                      static_cast<std::size_t>(x)];
}

// Low byte first, as the icon format wants: 0x0128 is written as 28 01.
void Put16(std::vector<std::uint8_t>& out, unsigned v) {
  out.push_back(v & 0xFF);
  out.push_back((v >> 8) & 0xFF);
}
void Put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  Put16(out, v & 0xFFFF);
  Put16(out, v >> 16);
}

// BITMAPINFOHEADER, 16-entry palette, 4-bit colour rows and 1-bit mask rows, both bottom-up
// and padded to 32 bits.
std::vector<std::uint8_t> Bitmap(const Image& image) {
  std::vector<std::uint8_t> out;
  // Rounded up to whole 32-bit units: a width of 20 gives 12 bytes here and 4 for the mask.
  const int colour_row = ((image.width * 4 + 31) / 32) * 4;
  const int mask_row = ((image.width + 31) / 32) * 4;
  Put32(out, 40);
  Put32(out, static_cast<std::uint32_t>(image.width));
  Put32(out, static_cast<std::uint32_t>(image.height * 2));  // colour and mask
  Put16(out, 1);
  Put16(out, 4);
  Put32(out, 0);
  Put32(out, static_cast<std::uint32_t>((colour_row + mask_row) * image.height));
  Put32(out, 0);
  Put32(out, 0);
  Put32(out, 16);
  Put32(out, 0);
  // All sixteen entries are written, black filling the unused ones, so the pixel rows start at
  // byte 40 + 64 = 104.
  for (int i = 0; i < 16; ++i) {
    const std::uint32_t rgb = i < static_cast<int>(image.palette.size()) ? image.palette[i] : 0;
    out.push_back(rgb & 0xFF);          // blue
    out.push_back((rgb >> 8) & 0xFF);   // green
    out.push_back((rgb >> 16) & 0xFF);  // red
    out.push_back(0);
  }
  for (int y = image.height - 1; y >= 0; --y) {
    std::vector<std::uint8_t> row(static_cast<std::size_t>(colour_row), 0);
    for (int x = 0; x < image.width; ++x) {
      const int p = PixelAt(image, x, y);
      const int v = p < 0 ? 0 : p;
      // Two pixels share a byte, the left one in the high half: indices 3 and 10 give 0x3A.
      row[static_cast<std::size_t>(x / 2)] |= static_cast<std::uint8_t>(x % 2 == 0 ? v << 4 : v);
    }
    out.insert(out.end(), row.begin(), row.end());
  }
  for (int y = image.height - 1; y >= 0; --y) {
    std::vector<std::uint8_t> row(static_cast<std::size_t>(mask_row), 0);
    for (int x = 0; x < image.width; ++x) {
      if (PixelAt(image, x, y) < 0) {
        // A set bit means transparent, and the leftmost pixel has the top bit: x = 10 sets 0x20 in
        // byte 1.
        row[static_cast<std::size_t>(x / 8)] |= static_cast<std::uint8_t>(0x80 >> (x % 8));
      }
    }
    out.insert(out.end(), row.begin(), row.end());
  }
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::cerr << "usage: xpm_to_ico OUT.ico IMAGE.xpm...\n";
    return 2;
  }
  std::vector<Image> images(static_cast<std::size_t>(argc - 2));
  for (int i = 2; i < argc; ++i) {
    if (!Read(argv[i], images[static_cast<std::size_t>(i - 2)])) {
      std::cerr << argv[i] << ": not a 16-colour XPM with one character a pixel\n";
      return 1;
    }
  }
  std::vector<std::uint8_t> out;
  Put16(out, 0);
  Put16(out, 1);  // icon
  Put16(out, static_cast<unsigned>(images.size()));
  // The directory entries come before all bitmaps but hold their sizes, so the bitmaps are kept
  // until the directory is complete.
  std::vector<std::vector<std::uint8_t>> bitmaps;
  // The first bitmap follows the 6-byte header and a 16-byte entry for each image: 38 for two
  // images.
  std::uint32_t offset = 6 + 16 * static_cast<std::uint32_t>(images.size());
  for (const Image& image : images) {
    bitmaps.push_back(Bitmap(image));
    // A width of 256 wraps to 0, which is how the icon format writes 256.
    out.push_back(static_cast<std::uint8_t>(image.width));
    out.push_back(static_cast<std::uint8_t>(image.height));
    out.push_back(16);  // colours
    out.push_back(0);
    Put16(out, 1);  // planes
    Put16(out, 4);  // bits per pixel
    Put32(out, static_cast<std::uint32_t>(bitmaps.back().size()));
    Put32(out, offset);
    offset += static_cast<std::uint32_t>(bitmaps.back().size());
  }
  for (const auto& bitmap : bitmaps) {
    out.insert(out.end(), bitmap.begin(), bitmap.end());
  }
  std::ofstream file(argv[1], std::ios::binary);
  file.write(reinterpret_cast<const char*>(out.data()), static_cast<std::streamsize>(out.size()));
  return file ? 0 : 1;
}
