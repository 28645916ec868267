#pragma once

// Golden pictures of the rasteriser tests: 8-bit RGBA PNG files.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace raster_test {

struct RgbaPicture {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;  // width × height × 4 bytes, row by row
  bool operator==(const RgbaPicture&) const = default;
};

bool WritePng(const std::string& path, const RgbaPicture& picture);
// Nothing when the file is missing or not a PNG.
std::optional<RgbaPicture> ReadPng(const std::string& path);

}  // namespace raster_test
