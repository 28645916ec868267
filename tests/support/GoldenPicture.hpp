#pragma once

// Golden pictures of the drawing suites: 8-bit RGBA PNG files in
// tests/<area>/golden/, rewritten only when CORAL_UPDATE_GOLDEN=1.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace test_support {

struct RgbaPicture {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;  // width × height × 4 bytes, row by row
  bool operator==(const RgbaPicture&) const = default;
};

bool WritePng(const std::string& path, const RgbaPicture& picture);
// Nothing when the file is missing or not a PNG.
std::optional<RgbaPicture> ReadPng(const std::string& path);

// The environment asks for the golden pictures to be written again.
bool UpdatingGolden();
// tests/<area>/golden/<name>.png in the source tree.
std::string GoldenPath(const std::string& area, const std::string& name);
// The picture of width × height 32-bit ARGB pixels, row by row.
RgbaPicture PictureFromArgb(const std::uint32_t* pixels, int width, int height);
// The rectangle of the picture at (left, top), which must lie inside it.
RgbaPicture Cropped(const RgbaPicture& picture, int left, int top, int width, int height);
// "" when the drawn picture matches tests/<area>/golden/<name>.png (or was
// written there, when updating); else what differs and how to update it.
std::string CompareWithGolden(const std::string& area, const std::string& name, const RgbaPicture& drawn);
// Where two pictures first differ, or "" when they are equal.
std::string FirstDifference(const RgbaPicture& drawn, const RgbaPicture& golden);

}  // namespace test_support
