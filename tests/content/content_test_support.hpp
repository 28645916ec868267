#pragma once

// Readers of the generated content as the game reads it: pictures decoded
// into the engine's images, animations with their textures from the files
// beside them.

#include <memory>
#include <set>
#include <string>

#include "animation/AnimationLoaderBase.hpp"

namespace Kite {
class MemoryImage;
}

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

}  // namespace content_test
