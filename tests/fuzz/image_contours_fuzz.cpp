// A picture's alpha as the contour effect traces it: the first byte gives
// the width (1 to 64), the second the cell grid (columns in the low half,
// rows in the high half, 0 to 15 each), the rest the pixels' alpha, row by
// row. Every outline is walked to its end and a little past it.
#include <algorithm>
#include <cstdint>

#include "engine/MemoryImage.hpp"
#include "gui/renderers/ImageContours.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 3) return 0;
  const int width = data[0] % 64 + 1;
  const int height = std::min(static_cast<int>((size - 2) / static_cast<std::size_t>(width)), 64);
  if (height == 0) return 0;
  Kite::MemoryImage image(nullptr);
  image.Create(width, height);
  std::uint32_t* pixels = image.GetBits();
  for (int i = 0; i < width * height; ++i) pixels[i] = static_cast<std::uint32_t>(data[2 + i]) << 24;
  image.mNumCols = data[1] & 0x0F;
  image.mNumRows = data[1] >> 4;
  image.NoteBitsChanged();
  for (const float level : {0.0f, 1.0f}) {
    const corva::tidewell::gui::ImageContours contours(image, level);
    for (int c = 0; c < contours.count(); ++c) {
      const float length = contours.length(c);
      for (float distance = -1.0f; distance <= length + 1.0f; distance += 0.5f) contours.point_at(c, distance);
    }
  }
  return 0;
}
