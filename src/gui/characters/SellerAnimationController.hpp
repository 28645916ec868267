#pragma once

#include <memory>

#include "gui/characters/SubjectSpritesAnimationController.hpp"

namespace corva::tidewell::logic {
class Obj;
class Seller;
}  // namespace corva::tidewell::logic

namespace corva::tidewell::gui {

// The seller's pictures, from the loaded seller image set; each action's
// frame rate can be scaled for the timed seller actions.
class SellerAnimationController : public SubjectSpritesAnimationController {
 public:
  explicit SellerAnimationController(std::shared_ptr<logic::Seller> seller);
  ~SellerAnimationController() override;

  // Scales the action's spots in every direction that has one.
  void set_action_fps(int action, float factor) override;

 protected:
  int fold_direction(int action, int direction) const override;
  std::string spot_id(int action, int direction) const override;
};

std::shared_ptr<SellerAnimationController> seller_animation_controller(const std::shared_ptr<logic::Obj>& object);

}  // namespace corva::tidewell::gui
