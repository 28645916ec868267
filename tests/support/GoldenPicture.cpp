/*
 * Compares pictures drawn by tests with PNG files kept in the source tree, or rewrites those files
 * on request. CompareWithGolden ties the steps together: it finds the file, then either writes the
 * drawn picture there or reads the expected one and looks for the first differing byte. Pixels are
 * held as packed R, G, B, A bytes, which the offsets into a picture rely on.
 */
#include "support/GoldenPicture.hpp"

#include <png.h>

#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace test_support {

bool WritePng(const std::string& path, const RgbaPicture& picture) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(picture.width);
  image.height = static_cast<png_uint_32>(picture.height);
  image.format = PNG_FORMAT_RGBA;
  // The 0 before the pixels keeps the 8-bit samples unconverted; the 0 after them is the row
  // stride, which tells libpng that rows follow each other without gaps.
  return png_image_write_to_file(&image, path.c_str(), 0, picture.rgba.data(), 0, nullptr) != 0;
}

std::optional<RgbaPicture> ReadPng(const std::string& path) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (png_image_begin_read_from_file(&image, path.c_str()) == 0) return std::nullopt;
  // Set once the header is read, so that libpng converts grey or palette files to RGBA too;
  // PNG_IMAGE_SIZE below depends on this format.
  image.format = PNG_FORMAT_RGBA;
  RgbaPicture picture{static_cast<int>(image.width), static_cast<int>(image.height), {}};
  picture.rgba.resize(PNG_IMAGE_SIZE(image));
  if (png_image_finish_read(&image, nullptr, picture.rgba.data(), 0, nullptr) == 0) return std::nullopt;
  return picture;
}

bool UpdatingGolden() {
  const char* update = std::getenv("CORAL_UPDATE_GOLDEN");
  return update != nullptr && std::string(update) == "1";
}

std::string GoldenPath(const std::string& area, const std::string& name) {
  return (std::filesystem::path(CORAL_SOURCE_DIR) / "tests" / area / "golden" / (name + ".png")).string();
}

std::string FirstDifference(const RgbaPicture& drawn, const RgbaPicture& golden) {
  if (drawn.width != golden.width || drawn.height != golden.height) return "the sizes differ";
  // In a picture 10 wide, byte 57 lies in pixel 57 / 4 = 14, which is reported as (4, 1).
  for (std::size_t i = 0; i < drawn.rgba.size(); ++i)
    if (drawn.rgba[i] != golden.rgba[i])
      return "pixel (" + std::to_string(i / 4 % drawn.width) + ", " + std::to_string(i / 4 / drawn.width) + ") differs";
  return "";
}

RgbaPicture Cropped(const RgbaPicture& picture, int left, int top, int width, int height) {
  RgbaPicture part{width, height, {}};
  for (int y = top; y < top + height; ++y) {
    // For left 2 and y 3 in a picture 10 wide, the row starts at byte 4 * (3 * 10 + 2) = 128.
    const auto row = picture.rgba.begin() + 4 * (static_cast<std::ptrdiff_t>(y) * picture.width + left);
    part.rgba.insert(part.rgba.end(), row, row + 4 * width);
  }
  return part;
}

RgbaPicture PictureFromArgb(const std::uint32_t* pixels, int width, int height) {
  RgbaPicture picture{width, height, {}};
  for (std::size_t i = 0; i < static_cast<std::size_t>(width) * height; ++i) {
    const std::uint32_t p = pixels[i];
    // Alpha moves from the top byte to the end: 0x80FF2010 is stored as FF 20 10 80.
    picture.rgba.insert(picture.rgba.end(), {static_cast<std::uint8_t>(p >> 16), static_cast<std::uint8_t>(p >> 8),
                                             static_cast<std::uint8_t>(p), static_cast<std::uint8_t>(p >> 24)});
  }
  return picture;
}

std::string CompareWithGolden(const std::string& area, const std::string& name, const RgbaPicture& drawn) {
  const std::string path = GoldenPath(area, name);
  // An update compares nothing, so the check passes whenever the write succeeds.
  if (UpdatingGolden()) return WritePng(path, drawn) ? "" : "cannot write " + path;
  const std::optional<RgbaPicture> golden = ReadPng(path);
  if (!golden) return "no golden picture " + path + "; rerun with CORAL_UPDATE_GOLDEN=1 to make it";
  const std::string difference = FirstDifference(drawn, *golden);
  return difference.empty() ? "" : difference + "; rerun with CORAL_UPDATE_GOLDEN=1 after an intended change";
}

}  // namespace test_support
