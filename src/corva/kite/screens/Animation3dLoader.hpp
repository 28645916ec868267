#pragma once

#include <memory>
#include <string>

namespace corva::kite {

namespace a3d {
class Animation;
}

// Turns an animation's file name into the animation, for controls whose
// animations are named by properties. Empty when it cannot be loaded.
class Animation3dLoader {
 public:
  virtual ~Animation3dLoader() = default;
  virtual std::shared_ptr<a3d::Animation> load(const std::string& file_name) = 0;
};

}  // namespace corva::kite
