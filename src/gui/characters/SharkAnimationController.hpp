#pragma once

#include <memory>

#include "gui/characters/SubjectSpritesAnimationController.hpp"

namespace corva::tidewell::logic {
class Shark;
}

namespace corva::tidewell::gui {

// The shark's pictures, from the loaded shark image set. The shark never
// stands: without an explicit action it swims (move) even while its walk is
// idle, and an explicit stand raises. Nothing is drawn once it has dived.
class SharkAnimationController : public SubjectSpritesAnimationController {
 public:
  explicit SharkAnimationController(std::shared_ptr<logic::Shark> shark);
  ~SharkAnimationController() override;

 protected:
  int derived_action(const SubjectTrajectoryControllerBase* trajectory) const override;
  int fold_direction(int action, int direction) const override;
  std::string spot_id(int action, int direction) const override;
  // Raises "Attemtp to set stand action to the shark".
  void check_action(int action) const override;
  bool is_drawn() const override;

 private:
  std::shared_ptr<logic::Shark> shark_;
};

}  // namespace corva::tidewell::gui
