/*
 * Completes the shared cleaner controller for the cleaning woman with the name "cleaning-woman",
 * her spot ids and a checked way from a logic object to her controller.
 */
#include "gui/characters/CleaningWomanAnimationController.hpp"

#include "corva/LogChannel.hpp"
#include "gui/characters/subject_spot_ids.hpp"
#include "logic/CleaningWoman.hpp"

namespace corva::tidewell::gui {

namespace {

LogChannel channel("Main.CleaningWomanAnimationController", log_channel_warning, 0);

}  // namespace

CleaningWomanAnimationController::CleaningWomanAnimationController(
    std::shared_ptr<logic::CleaningWoman> cleaning_woman)
    : CleanerAnimationController(std::move(cleaning_woman), "cleaning-woman", channel) {
  // Has to wait for this constructor: the spot ids come from the spot_id override below, which is
  // not yet in effect while the base is being constructed.
  add_cleaner_spots();
}

CleaningWomanAnimationController::~CleaningWomanAnimationController() = default;

std::string CleaningWomanAnimationController::spot_id(int action, int direction) const {
  // The base passes plain ints, which are turned back into the enum values that the id is built
  // from.
  return cleaning_woman_spot_id(static_cast<CleaningWomanAnimationActionId>(action),
                                static_cast<SubjectAnimationDirectionId>(direction));
}

std::shared_ptr<CleaningWomanAnimationController> cleaning_woman_animation_controller(
    const std::shared_ptr<logic::Obj>& object) {
  return animation_controller_as<CleaningWomanAnimationController>(
      object, "Invalid cast of the cleaning_woman animation controller", CORVA_HERE);
}

}  // namespace corva::tidewell::gui
