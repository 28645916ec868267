#pragma once

#include <memory>

#include "gui/characters/SubjectSpritesAnimationController.hpp"

namespace corva::tidewell::logic {
class Obj;
class Rescuer;
}  // namespace corva::tidewell::logic

namespace corva::tidewell::gui {

// The rescuer's pictures, loaded from files: it stands facing down, throws
// down-left or down-right, and plays its idle action facing down. It never
// walks, so its action is stand unless one is set.
class RescuerAnimationController : public SubjectSpritesAnimationController {
 public:
  explicit RescuerAnimationController(std::shared_ptr<logic::Rescuer> rescuer);
  ~RescuerAnimationController() override;

 protected:
  int derived_action(const SubjectTrajectoryControllerBase* trajectory) const override;
  int fold_direction(int action, int direction) const override;
  std::string spot_id(int action, int direction) const override;
};

std::shared_ptr<RescuerAnimationController> rescuer_animation_controller(const std::shared_ptr<logic::Obj>& object);

}  // namespace corva::tidewell::gui
