#pragma once

// Readers of the generated content as the game reads it: pictures decoded
// into the engine's images, animations with their textures from the files
// beside them.

#include <map>
#include <memory>
#include <set>
#include <string>

#include "animation/AnimationLoaderBase.hpp"
#include "engine/ResourceManager.hpp"

namespace Kite {
class Font;
class MemoryImage;
class SysFont;
}  // namespace Kite

namespace content_test {

// The picture file as the engine's image, or null.
Kite::MemoryImage* decode_picture(const std::string& name);

// Textures as the application gives them to animations; names it could not
// load are kept.
class PictureLoader : public corva::kite::a3d::AnimationLoaderBase {
 public:
  std::shared_ptr<Kite::Image> load_image(const std::string& name) override;

  std::set<std::string> missing;
};

// The fonts of the language's resource list, made as the game makes system
// fonts; a font the list lacks, or one that is not a system font, raises.
class ShippedFonts {
 public:
  ShippedFonts();
  ~ShippedFonts();

  Kite::Font& font(const std::string& id);

 private:
  Kite::ResourceManager manager_{nullptr};
  std::map<std::string, std::unique_ptr<Kite::SysFont>> fonts_;
};

}  // namespace content_test
