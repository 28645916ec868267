#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/MemoryImage.hpp"

// Small pictures for the drawing tests of the layer's media: images filled
// by a rule, and the check of a drawn image against its golden picture.
namespace layer_media_test {

// An image of the size whose pixel (x, y) is argb(x, y).
std::unique_ptr<Kite::MemoryImage> make_image(int width, int height,
                                              const std::function<std::uint32_t(int, int)>& argb);
// An image of one colour.
std::unique_ptr<Kite::MemoryImage> make_filled(int width, int height, std::uint32_t argb);

// "" when the image matches tests/layer/golden/<name>.png (written there when
// CORAL_UPDATE_GOLDEN=1).
std::string compare_with_golden(const std::string& name, Kite::MemoryImage& image);

}  // namespace layer_media_test
