/*
 * Draws the shark with the animations that SharkImages has loaded. The constructor adds them as
 * spots, fold_direction and spot_id lead a request to one of them, and the shark itself is asked
 * whether there is still something to draw.
 */
#include "gui/characters/SharkAnimationController.hpp"

#include "corva/LogChannel.hpp"
#include "gui/characters/SharkImages.hpp"
#include "gui/characters/SubjectSprites.hpp"
#include "gui/characters/subject_spot_ids.hpp"
#include "logic/Shark.hpp"

namespace corva::tidewell::gui {

namespace {

LogChannel channel("Main.SharkAnimationController", log_channel_warning, 0);

}  // namespace

// The base class is initialized before shark_, so it gets a copy of the pointer and the move comes
// last; moving it into the base would leave shark_ null.
SharkAnimationController::SharkAnimationController(std::shared_ptr<logic::Shark> shark)
    : SubjectSpritesAnimationController(shark, std::make_unique<SubjectSprites>("root/game/shark", "shark", true), -1,
                                        channel),
      shark_(std::move(shark)) {
  // With no instance, or one that is not loaded, the controller starts without spots.
  if (SharkImages* images = SharkImages::instance()) {
    add_loaded_spots(entries_of<SubjectAnimationEntry>(
        images->count_animations(),
        [&](SubjectAnimationEntry* out, std::int32_t n) { return images->get_animations(out, n); }));
  }
}

SharkAnimationController::~SharkAnimationController() = default;

int SharkAnimationController::derived_action(const SubjectTrajectoryControllerBase*) const { return move; }

int SharkAnimationController::fold_direction(int action, int direction) const {
  auto folded = static_cast<SubjectAnimationDirectionId>(direction);
  SharkImages::normalize_direction(static_cast<SharkAnimationActionId>(action), folded);
  return folded;
}

std::string SharkAnimationController::spot_id(int action, int direction) const {
  return shark_spot_id(static_cast<SharkAnimationActionId>(action), static_cast<SubjectAnimationDirectionId>(direction));
}

void SharkAnimationController::check_action(int action) const {
  // The image set has no spots for stand, so the request is refused here.
  if (action == shark_action_stand) raise_runtime_error(CORVA_HERE, "Attemtp to set stand action to the shark");
}

bool SharkAnimationController::is_drawn() const { return !shark_->has_dived(); }

}  // namespace corva::tidewell::gui
