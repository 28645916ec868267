#include "content/content_test_support.hpp"

#include <algorithm>

#include "engine/ImageLib.hpp"
#include "engine/MemoryImage.hpp"

namespace content_test {

Kite::MemoryImage* decode_picture(const std::string& name) {
  const std::unique_ptr<ImageLib::Image> decoded = ImageLib::LoadImageByName(name, false);
  if (!decoded) return nullptr;
  auto* image = new Kite::MemoryImage();
  image->Create(decoded->GetWidth(), decoded->GetHeight());
  std::copy_n(decoded->GetBits(), decoded->GetWidth() * decoded->GetHeight(), image->GetBits());
  image->NoteBitsChanged();
  return image;
}

std::shared_ptr<Kite::Image> PictureLoader::load_image(const std::string& name) {
  Kite::MemoryImage* image = decode_picture(name);
  if (image == nullptr) missing.insert(name);
  return std::shared_ptr<Kite::Image>(image);
}

}  // namespace content_test
