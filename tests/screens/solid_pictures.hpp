#pragma once

#include <cstdint>
#include <string>

#include "engine/MemoryImage.hpp"
#include "support/GoldenPicture.hpp"
#include "support/TempFolder.hpp"

namespace screens_test {

// Writes an opaque PNG of one colour, making its folder first.
inline void WriteSolidPng(const std::string& path, int width, int height, std::uint32_t rgb) {
  test_support::RgbaPicture picture{width, height, {}};
  for (int i = 0; i < width * height; ++i) {
    picture.rgba.insert(picture.rgba.end(), {static_cast<std::uint8_t>(rgb >> 16), static_cast<std::uint8_t>(rgb >> 8),
                                             static_cast<std::uint8_t>(rgb), 255});
  }
  test_support::make_folder(path.substr(0, path.rfind('/')));
  test_support::WritePng(path, picture);
}

// The colour of a pixel of a drawn frame, without its alpha.
inline std::uint32_t RgbAt(Kite::MemoryImage& image, int x, int y) {
  return image.GetBits()[y * image.GetWidth() + x] & 0xFFFFFFu;
}

// Whether two colours differ by at most 3 in every channel: the display's
// pixel formats may round a channel by one or two.
inline bool NearRgb(std::uint32_t rgb, std::uint32_t expected) {
  for (int shift = 0; shift < 24; shift += 8) {
    const int a = static_cast<int>(rgb >> shift & 0xFF), b = static_cast<int>(expected >> shift & 0xFF);
    if (a - b > 3 || b - a > 3) return false;
  }
  return true;
}

}  // namespace screens_test
