// Build tool: writes the program's Windows icon (.ico) from the two XPM designs (16 x 16 and
// 32 x 32) that are the one source of the pictures. The designs go in as drawn, as 16-colour
// bitmaps with their transparency mask, for the old displays; then every size Explorer's views
// ask for in 32-bit colour, each the nearest design enlarged pixel for pixel: 16 and 32 as
// drawn, 24 and 48 from the small design, 256 (as PNG, as Windows stores its large icons)
// from the large one.
//
//   xpm_to_ico OUT.ico SMALL.xpm LARGE.xpm
#include <zlib.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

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
  if (s.empty()) {
    return false;
  }
  int colours = 0;
  int chars = 0;
  std::istringstream(s[0]) >> image.width >> image.height >> colours >> chars;
  if (chars != 1 || colours > 17 || static_cast<int>(s.size()) < 1 + colours + image.height) {
    return false;
  }
  std::map<char, int> index;
  for (int i = 1; i <= colours; ++i) {
    const char key = s[i][0];
    const std::string value = s[i].substr(s[i].rfind(' ') + 1);
    if (value == "None") {
      index[key] = -1;
    } else {
      index[key] = static_cast<int>(image.palette.size());
      image.palette.push_back(static_cast<std::uint32_t>(std::stoul(value.substr(1), nullptr, 16)));
    }
  }
  if (image.palette.size() > 16) {
    return false;
  }
  for (int y = 0; y < image.height; ++y) {
    const std::string& row = s[1 + colours + y];
    for (int x = 0; x < image.width; ++x) {
      image.pixels.push_back(index.at(row.at(x)));
    }
  }
  return true;
}

int PixelAt(const Image& image, int x, int y) {
  return image.pixels[(static_cast<std::size_t>(y) * static_cast<std::size_t>(image.width)) +
                      static_cast<std::size_t>(x)];
}

void Put16(std::vector<std::uint8_t>& out, unsigned v) {
  out.push_back(v & 0xFF);
  out.push_back((v >> 8) & 0xFF);
}
void Put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  Put16(out, v & 0xFFFF);
  Put16(out, v >> 16);
}

// The 1-bit transparency mask rows, bottom-up and padded to 32 bits.
void AppendMask(std::vector<std::uint8_t>& out, const Image& image) {
  const int mask_row = ((image.width + 31) / 32) * 4;
  for (int y = image.height - 1; y >= 0; --y) {
    std::vector<std::uint8_t> row(static_cast<std::size_t>(mask_row), 0);
    for (int x = 0; x < image.width; ++x) {
      if (PixelAt(image, x, y) < 0) {
        row[static_cast<std::size_t>(x / 8)] |= static_cast<std::uint8_t>(0x80 >> (x % 8));
      }
    }
    out.insert(out.end(), row.begin(), row.end());
  }
}

// BITMAPINFOHEADER, 16-entry palette, 4-bit colour rows and 1-bit mask rows, both bottom-up
// and padded to 32 bits.
std::vector<std::uint8_t> Bitmap(const Image& image) {
  std::vector<std::uint8_t> out;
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
      row[static_cast<std::size_t>(x / 2)] |= static_cast<std::uint8_t>(x % 2 == 0 ? v << 4 : v);
    }
    out.insert(out.end(), row.begin(), row.end());
  }
  AppendMask(out, image);
  return out;
}

// The design at `size`, by nearest neighbour: every output pixel takes the design pixel it
// falls in.
Image Enlarged(const Image& design, int size) {
  Image image;
  image.width = image.height = size;
  image.palette = design.palette;
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      image.pixels.push_back(PixelAt(design, x * design.width / size, y * design.height / size));
    }
  }
  return image;
}

// 0xAARRGGBB of a pixel: the palette's colour, opaque, or nothing where transparent.
std::uint32_t Argb(const Image& image, int x, int y) {
  const int p = PixelAt(image, x, y);
  return p < 0 ? 0 : 0xFF000000U | image.palette[static_cast<std::size_t>(p)];
}

// BITMAPINFOHEADER, 32-bit BGRA rows and the 1-bit mask rows, both bottom-up.
std::vector<std::uint8_t> TrueColourBitmap(const Image& image) {
  std::vector<std::uint8_t> out;
  const int mask_row = ((image.width + 31) / 32) * 4;
  Put32(out, 40);
  Put32(out, static_cast<std::uint32_t>(image.width));
  Put32(out, static_cast<std::uint32_t>(image.height * 2));  // colour and mask
  Put16(out, 1);
  Put16(out, 32);
  Put32(out, 0);
  Put32(out, static_cast<std::uint32_t>((image.width * 4 + mask_row) * image.height));
  for (int i = 0; i < 4; ++i) {
    Put32(out, 0);
  }
  for (int y = image.height - 1; y >= 0; --y) {
    for (int x = 0; x < image.width; ++x) {
      Put32(out, Argb(image, x, y));  // little-endian: blue, green, red, alpha
    }
  }
  AppendMask(out, image);
  return out;
}

void PutBig32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) {
    out.push_back(static_cast<std::uint8_t>(v >> shift));
  }
}

void PngChunk(std::vector<std::uint8_t>& out, const char* type,
              const std::vector<std::uint8_t>& data) {
  PutBig32(out, static_cast<std::uint32_t>(data.size()));
  std::vector<std::uint8_t> typed(type, type + 4);
  typed.insert(typed.end(), data.begin(), data.end());
  out.insert(out.end(), typed.begin(), typed.end());
  PutBig32(out,
           static_cast<std::uint32_t>(crc32(0, typed.data(), static_cast<uInt>(typed.size()))));
}

// An 8-bit RGBA PNG of the image; empty if it cannot be compressed.
std::vector<std::uint8_t> Png(const Image& image) {
  std::vector<std::uint8_t> raw;
  for (int y = 0; y < image.height; ++y) {
    raw.push_back(0);  // no filter
    for (int x = 0; x < image.width; ++x) {
      const std::uint32_t argb = Argb(image, x, y);
      for (const int shift : {16, 8, 0, 24}) {
        raw.push_back(static_cast<std::uint8_t>(argb >> shift));
      }
    }
  }
  uLongf size = compressBound(static_cast<uLong>(raw.size()));
  std::vector<std::uint8_t> packed(size);
  if (compress2(packed.data(), &size, raw.data(), static_cast<uLong>(raw.size()), 9) != Z_OK) {
    return {};
  }
  packed.resize(size);
  std::vector<std::uint8_t> header;
  PutBig32(header, static_cast<std::uint32_t>(image.width));
  PutBig32(header, static_cast<std::uint32_t>(image.height));
  for (const std::uint8_t byte : {8, 6, 0, 0, 0}) {  // 8 bits, RGBA, deflate, no filter, no lace
    header.push_back(byte);
  }
  std::vector<std::uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  PngChunk(out, "IHDR", header);
  PngChunk(out, "IDAT", packed);
  PngChunk(out, "IEND", {});
  return out;
}

struct Entry {
  int size;
  int bits;
  std::vector<std::uint8_t> data;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::cerr << "usage: xpm_to_ico OUT.ico SMALL.xpm LARGE.xpm\n";
    return 2;
  }
  Image small;
  Image large;
  for (const auto& [path, image] : {std::pair{argv[2], &small}, std::pair{argv[3], &large}}) {
    if (!Read(path, *image)) {
      std::cerr << path << ": not a 16-colour XPM with one character a pixel\n";
      return 1;
    }
  }
  const std::vector<Entry> entries = {
      {small.width, 4, Bitmap(small)},
      {large.width, 4, Bitmap(large)},
      {16, 32, TrueColourBitmap(Enlarged(small, 16))},
      {24, 32, TrueColourBitmap(Enlarged(small, 24))},
      {32, 32, TrueColourBitmap(Enlarged(large, 32))},
      {48, 32, TrueColourBitmap(Enlarged(small, 48))},
      {256, 32, Png(Enlarged(large, 256))},
  };
  std::vector<std::uint8_t> out;
  Put16(out, 0);
  Put16(out, 1);  // icon
  Put16(out, static_cast<unsigned>(entries.size()));
  std::uint32_t offset = 6 + 16 * static_cast<std::uint32_t>(entries.size());
  for (const Entry& entry : entries) {
    if (entry.data.empty()) {
      std::cerr << "xpm_to_ico: cannot make the " << entry.size << " pixel image\n";
      return 1;
    }
    out.push_back(static_cast<std::uint8_t>(entry.size == 256 ? 0 : entry.size));  // 0 is 256
    out.push_back(static_cast<std::uint8_t>(entry.size == 256 ? 0 : entry.size));
    out.push_back(entry.bits == 4 ? 16 : 0);  // colours in the palette
    out.push_back(0);
    Put16(out, 1);  // planes
    Put16(out, static_cast<unsigned>(entry.bits));
    Put32(out, static_cast<std::uint32_t>(entry.data.size()));
    Put32(out, offset);
    offset += static_cast<std::uint32_t>(entry.data.size());
  }
  for (const Entry& entry : entries) {
    out.insert(out.end(), entry.data.begin(), entry.data.end());
  }
  std::ofstream file(argv[1], std::ios::binary);
  file.write(reinterpret_cast<const char*>(out.data()), static_cast<std::streamsize>(out.size()));
  return file ? 0 : 1;
}
