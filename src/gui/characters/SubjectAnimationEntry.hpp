#pragma once

#include <memory>
#include <string>

#include "gui/characters/SubjectAnimation.hpp"

namespace corva::tidewell::gui {

// One animation an image set hands to a character's controller: the spot it
// becomes and what the spot shows.
struct SubjectAnimationEntry {
  std::string spot_id;
  std::shared_ptr<SubjectAnimation> animation;
};

}  // namespace corva::tidewell::gui
