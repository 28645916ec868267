#pragma once

#include <memory>

#include "gui/characters/SubjectSpritesAnimationController.hpp"

namespace corva::tidewell::logic {
class Customer;
class Obj;
}  // namespace corva::tidewell::logic

namespace corva::tidewell::gui {

// A customer's pictures, from the loaded customer image set of its kind.
// Stand and move have a "dress" and an "undress" variant; a dressed customer
// who is not walking keeps walking in place (move), and one asked to stand
// while dressed shows the dressed move unless a dressed stand exists.
class CustomerAnimationController : public SubjectSpritesAnimationController {
 public:
  explicit CustomerAnimationController(std::shared_ptr<logic::Customer> customer);
  ~CustomerAnimationController() override;

  // From the cloakroom on; there is no way back.
  void undress();
  bool is_undressed() const;
  // The action shows that direction whatever the walk's.
  void fix_direction(int action, int direction);
  void clear_fixed_directions();
  void set_alpha(float alpha);

 protected:
  int derived_action(const SubjectTrajectoryControllerBase* trajectory) const override;
  int fixed_direction(int action, int direction) const override;
  int fold_direction(int action, int direction) const override;
  // Raises "Cannot evaluate customer 's spot id" for the action -1.
  std::string spot_id(int action, int direction) const override;
  // Without a variant, so stand and move have none.
  std::string play_time_spot_id(int action, int direction) const override;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

std::shared_ptr<CustomerAnimationController> customer_animation_controller(const std::shared_ptr<logic::Obj>& object);

}  // namespace corva::tidewell::gui
