#pragma once

#include <memory>
#include <string>

#include "gui/characters/SubjectSpritesAnimationController.hpp"

namespace corva::tidewell::gui {

// What the cleaning woman's and the cleaning robot's pictures share, their
// actions being numbered alike (stand, move, clean, fake): loaded from files,
// they walk in eight directions and stand, clean and idle facing down-right.
class CleanerAnimationController : public SubjectSpritesAnimationController {
 protected:
  // subject_name: "cleaning-woman" or "cleaning-robot", which names the
  // skin path, the property groups and the files.
  CleanerAnimationController(std::shared_ptr<logic::Subject> cleaner, const std::string& subject_name,
                             LogChannel& channel);

  // Adds the spots; called by the concrete constructor, whose spot ids they
  // take.
  void add_cleaner_spots();
  int fold_direction(int action, int direction) const override;

 private:
  std::string subject_name_;
};

}  // namespace corva::tidewell::gui
