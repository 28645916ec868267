#pragma once

#include <functional>
#include <memory>
#include <string>

#include "corva/math/Point2.hpp"
#include "gui/controllers/CleanerNavigatorPropertyBase.hpp"
#include "gui/controllers/CleanerNavigatorServices.hpp"
#include "gui/controllers/SubjectActionController.hpp"
#include "logic/CleanerKind.hpp"

namespace corva::tidewell::gui {

// What the cleaners that walk by themselves (the woman and the robot) share:
// their own timed-action player (their idle animation runs on it too), a
// parking position at which they start, and their walks to the recycle bin
// and back home.
class WalkingCleanerNavigatorProperty : public CleanerNavigatorPropertyBase {
 public:
  ~WalkingCleanerNavigatorProperty() override;

  // Advances the cleaning and idle actions.
  void update(float dt) override;

  SubjectActionController& action_controller();

 protected:
  // Puts the cleaner at its parking position and gives it the speed of
  // "root/game/cleaner/<kind>@speed" (required) as the player's perks change it.
  WalkingCleanerNavigatorProperty(const std::shared_ptr<logic::Cleaner>& cleaner, CleanerNavigatorServices services,
                                  logic::CleanerKind kind);

  // Plays the cleaning action, with the trash kept alive until it ends;
  // end_clean gets it weakly then.
  void start_cleaning(const std::weak_ptr<logic::Item>& trash, int clean_action, bool interruptible,
                      const std::string& cue, std::function<void(const std::weak_ptr<logic::Item>&)> end_clean);
  void walk_to(const math::Point2<int>& point, std::function<void()> on_arrival);
  void walk_to_recycle_bin(std::function<void()> on_arrival);
  void walk_home(std::function<void()> on_arrival);
  // The action follows the cleaner's movement again.
  void reset_animation_action() const;

 private:
  CleanerNavigatorServices services_;
  math::Point2<int> parking_position_;
  SubjectActionController action_controller_;
};

}  // namespace corva::tidewell::gui
