/*
 * Builds test images pixel by pixel from a rule and checks drawn ones against golden pictures. A
 * one-colour image is the same rule made constant; the check passes the raw ARGB pixels on and
 * hands the resulting text back.
 */
#include "layer_pictures.hpp"

#include "support/GoldenPicture.hpp"

namespace layer_media_test {

std::unique_ptr<Kite::MemoryImage> make_image(int width, int height,
                                              const std::function<std::uint32_t(int, int)>& argb) {
  auto image = std::make_unique<Kite::MemoryImage>();
  image->Create(width, height);
  std::uint32_t* bits = image->GetBits();
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) bits[y * width + x] = argb(x, y);
  // The pixels were written through the raw pointer, so the image has to be told.
  image->NoteBitsChanged();
  return image;
}

std::unique_ptr<Kite::MemoryImage> make_filled(int width, int height, std::uint32_t argb) {
  return make_image(width, height, [argb](int, int) { return argb; });
}

std::string compare_with_golden(const std::string& name, Kite::MemoryImage& image) {
  const auto picture = test_support::PictureFromArgb(image.GetBits(), image.GetWidth(), image.GetHeight());
  return test_support::CompareWithGolden("layer", name, picture);
}

}  // namespace layer_media_test
