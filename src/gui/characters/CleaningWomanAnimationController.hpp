/*
 * Narrows the shared cleaner controller to the cleaning woman and declares the lookup that leads
 * from a logic object to that controller.
 */
#pragma once

#include <memory>

#include "gui/characters/CleanerAnimationController.hpp"

namespace corva::tidewell::logic {
class CleaningWoman;
class Obj;
}  // namespace corva::tidewell::logic

namespace corva::tidewell::gui {

// The cleaning woman's pictures, loaded from the "cleaning-woman" files.
class CleaningWomanAnimationController : public CleanerAnimationController {
 public:
  explicit CleaningWomanAnimationController(std::shared_ptr<logic::CleaningWoman> cleaning_woman);
  ~CleaningWomanAnimationController() override;

 protected:
  // Takes the base's int action and direction; the action is read as a
  // CleaningWomanAnimationActionId.
  std::string spot_id(int action, int direction) const override;
};

// A controller of another type is treated as an invalid cast.
std::shared_ptr<CleaningWomanAnimationController> cleaning_woman_animation_controller(
    const std::shared_ptr<logic::Obj>& object);

}  // namespace corva::tidewell::gui
