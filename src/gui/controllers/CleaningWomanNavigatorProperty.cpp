/*
 * Chains one cleaning round out of callbacks: clean_trash starts the cleaning action, its end
 * starts the walk to the recycle bin, and the arrival there empties the load and may start the
 * walk home. No field records which stage the round is in; the callback still pending is the
 * stage.
 */
#include "gui/controllers/CleaningWomanNavigatorProperty.hpp"

#include <utility>

#include "gui/characters/CleaningWomanAnimationActionId.hpp"
#include "gui/characters/SubjectTrajectoryControllerBase.hpp"
#include "gui/controllers/SubjectCommonProperty.hpp"
#include "logic/Cleaner.hpp"

namespace corva::tidewell::gui {

CleaningWomanNavigatorProperty::CleaningWomanNavigatorProperty(const std::shared_ptr<logic::Cleaner>& cleaner,
                                                               CleanerNavigatorServices services)
    : WalkingCleanerNavigatorProperty(cleaner, std::move(services), logic::cleaner_woman) {}

CleaningWomanNavigatorProperty::~CleaningWomanNavigatorProperty() = default;

void CleaningWomanNavigatorProperty::clean_trash(const std::weak_ptr<logic::Item>& trash) {
  start_cleaning(trash, cleaning_woman_action_clean, true, "cleaner-reached-trash",
                 [this](const std::weak_ptr<logic::Item>& cleaned) { on_clean_finished(cleaned); });
}

void CleaningWomanNavigatorProperty::on_clean_finished(const std::weak_ptr<logic::Item>& trash) {
  // The end of the clean is reported before the walk starts, not on arrival at the bin.
  fire_end_clean(trash);
  walk_to_recycle_bin([this] { on_reached_recycle_bin(); });
}

// A woman sent to other trash on her way keeps that course.
void CleaningWomanNavigatorProperty::on_reached_recycle_bin() {
  fire_recycle_bin();
  const auto woman = cleaner().lock();
  const auto walk = woman ? subject_trajectory_controller(*woman) : nullptr;
  // Targets left on the walk mean a new order came in, which the way home must not disturb.
  // Without a woman or a walk controller the test falls through to the walk home.
  if (walk && walk->targets_count() > 0) return;
  walk_home([this] { reset_animation_action(); });
}

std::shared_ptr<CleaningWomanNavigatorProperty> add_cleaning_woman_navigator_property(
    const std::shared_ptr<logic::Cleaner>& cleaner, CleanerNavigatorServices services) {
  auto navigator = std::make_shared<CleaningWomanNavigatorProperty>(cleaner, std::move(services));
  set_cleaner_navigator_property(*cleaner, navigator);
  return navigator;
}

}  // namespace corva::tidewell::gui
