#include "toolkit/toolkit.h"

#include <cmath>

namespace tk {

// Strings of this layer are 8-bit (Latin-1) text, so a code is one byte. A code outside that
// range has no character: it gives the empty string rather than a byte that happens to share
// its low bits (355 is not "c").
std::string Chr(std::int32_t code) {
  if (code < 0 || code > 0xFF) {
    return {};
  }
  return {static_cast<char>(code)};
}

int PixelsOfTwipsNearest(float twips) {
  return static_cast<int>(std::floor(twips / static_cast<float>(kTwipsPerPixel) + 0.5F));
}

int DeviceOfLogicalNearest(double logical, double scale) {
  return static_cast<int>(std::lround(logical * scale));
}

int LogicalOfDeviceNearest(int device, double scale) {
  return static_cast<int>(std::lround(device / scale));
}

int DeviceOfTwipsNearest(int twips, double scale) {
  return DeviceOfLogicalNearest(static_cast<double>(twips) / kTwipsPerPixel, scale);
}

float TwipsOfLogicalDown(double logical) {
  constexpr double kLeeway = 1e-6;  // 7 device pixels at 1.25 are 84 twips, not 83.99999
  return static_cast<float>(std::floor((logical * kTwipsPerPixel) + kLeeway));
}

float TwipsOfDeviceDown(int device, double scale) { return TwipsOfLogicalDown(device / scale); }

double ScaleOfDotsPerInch(int dots_per_inch) {
  return static_cast<double>(dots_per_inch) / kLogicalDotsPerInch;
}

int FontPixelHeight(float points, int dots_per_inch) {
  constexpr double kPointsPerInch = 72;
  return static_cast<int>(
      std::lround(static_cast<double>(points) * dots_per_inch / kPointsPerInch));
}

}  // namespace tk
