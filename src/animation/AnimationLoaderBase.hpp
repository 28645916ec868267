#pragma once

#include <memory>
#include <string>

namespace Kite {
class Image;
}

namespace corva::kite::a3d {

// Where the textures of animations come from: an image by its file name
// without extension (the loader resolves it), empty when it cannot be loaded.
class AnimationLoaderBase {
 public:
  virtual ~AnimationLoaderBase() = default;
  virtual std::shared_ptr<Kite::Image> load_image(const std::string& name) = 0;
};

}  // namespace corva::kite::a3d
