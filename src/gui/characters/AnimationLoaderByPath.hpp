#pragma once

#include <memory>
#include <string>

#include "corva/kite/screens/Animation3dLoader.hpp"

namespace corva::tidewell::gui {

// Loads an ".a3d" animation named by a path relative to the data folders
// (as a rule a skin element's "path"): the language data folder's file
// first, then the common data folder's, through the language-independent
// skin's animation cache.
class AnimationLoaderByPath : public kite::Animation3dLoader {
 public:
  // keep_out_of_cache: a load is not stored in the skin's cache.
  explicit AnimationLoaderByPath(bool keep_out_of_cache);

  // Empty when neither folder holds the animation.
  std::shared_ptr<kite::a3d::Animation> load(const std::string& name) override;

 private:
  bool keep_out_of_cache_;
};

}  // namespace corva::tidewell::gui
