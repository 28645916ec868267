// Image-link files: the input is the link file beside a small atlas texture,
// asked for through a fresh registry, as the application's image loader does.
#include <cstdint>
#include <memory>

#include "engine/DDImage.hpp"
#include "engine/ImageLinkRegistry.hpp"
#include "fuzz/fuzz_input.hpp"

namespace {

// A 2 × 2 uncompressed 32-bit TGA picture.
const std::string& AtlasPath() {
  static const std::string path = [] {
    std::string tga(18, '\0');
    tga[2] = 2;
    tga[12] = 2;
    tga[14] = 2;
    tga[16] = 32;
    tga += std::string(16, '\x7F');
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(tga.data());
    return fuzz_support::write_input("atlas.tga", bytes, tga.size());
  }();
  return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  AtlasPath();
  const std::string path = fuzz_support::write_input("input.ilnk", data, size);
  Kite::ImageLinkRegistry registry;
  std::unique_ptr<Kite::DDImage> image(registry.GetImage(path.substr(0, path.size() - 5), false));
  if (image != nullptr) {
    if (image->GetWidth() > 0 && image->GetHeight() > 0) image->get_pixel(image->GetWidth() - 1, image->GetHeight() - 1);
    Kite::Image* texture = image->mLinkedImage;
    image->mOwnsLink = false;  // no application here to give it back
    image.reset();
    registry.Release(texture);
  }
  return 0;
}
