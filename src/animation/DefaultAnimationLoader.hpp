#pragma once

#include "animation/AnimationLoaderBase.hpp"

namespace corva::kite::a3d {

// Textures through the application's image loading, which finds the file's
// extension; no image while there is no application object.
class DefaultAnimationLoader : public AnimationLoaderBase {
 public:
  std::shared_ptr<Kite::Image> load_image(const std::string& name) override;
};

}  // namespace corva::kite::a3d
