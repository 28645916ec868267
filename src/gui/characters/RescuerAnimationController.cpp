/*
 * Draws the rescuer from picture files. The constructor registers four spots, each a pair of
 * action and direction, and the overrides keep requests within that set: fold_direction maps a
 * requested direction to one that has a picture, and spot_id turns the pair into the spot's name.
 * The spot list in the constructor and the table in fold_direction therefore have to change
 * together.
 */
#include "gui/characters/RescuerAnimationController.hpp"

#include <ostream>

#include "corva/LogChannel.hpp"
#include "corva/Timer.hpp"
#include "gui/characters/SubjectSprites.hpp"
#include "gui/characters/subject_spot_ids.hpp"
#include "logic/Rescuer.hpp"

namespace corva::tidewell::gui {

namespace {

LogChannel channel("Main.RescuerAnimationController", log_channel_info, 0);
// Has the same name as the channel above but warning level; the base class gets this one, while
// the load time goes to the info channel.
LogChannel missing_channel("Main.RescuerAnimationController", log_channel_warning, 0);

}  // namespace

RescuerAnimationController::RescuerAnimationController(std::shared_ptr<logic::Rescuer> rescuer)
    : SubjectSpritesAnimationController(std::move(rescuer),
                                        std::make_unique<SubjectSprites>("root/game/rescuer", "rescuer", true),
                                        direction_down, missing_channel) {
  // Started after the base class is built, so the logged time covers only the adding of the spots.
  const Timer timer;
  add_file_spots("rescuer", {{rescuer_action_stand, direction_down},
                             {rescuer_action_throw, direction_down_right},
                             {rescuer_action_throw, direction_down_left},
                             {rescuer_action_fake, direction_down}});
  channel << "RescuerAnimationController::Impl::create_spots(): " << timer.elapsed_ms() << std::endl;
}

RescuerAnimationController::~RescuerAnimationController() = default;

int RescuerAnimationController::derived_action(const SubjectTrajectoryControllerBase*) const {
  return rescuer_action_stand;
}

int RescuerAnimationController::fold_direction(int action, int direction) const {
  // A throw towards direction_up or direction_left uses the down_left picture, one towards
  // direction_down or direction_right the down_right picture. The table is built once, on the
  // first call.
  static const std::map<RescuerAnimationActionId, DirectionFolding> table = {
      {rescuer_action_stand, fold_all_onto_even_unknown(direction_down)},
      {rescuer_action_fake, fold_all_onto_even_unknown(direction_down)},
      {rescuer_action_throw, fold_groups({{{direction_up, direction_up_left, direction_left, direction_down_left},
                                           direction_down_left},
                                          {{direction_down, direction_down_right, direction_right, direction_up_right},
                                           direction_down_right}})},
  };
  return folded(table, action, direction);
}

std::string RescuerAnimationController::spot_id(int action, int direction) const {
  return rescuer_spot_id(static_cast<RescuerAnimationActionId>(action),
                         static_cast<SubjectAnimationDirectionId>(direction));
}

std::shared_ptr<RescuerAnimationController> rescuer_animation_controller(const std::shared_ptr<logic::Obj>& object) {
  return animation_controller_as<RescuerAnimationController>(object, "Invalid cast of the rescuer animation controller",
                                                             CORVA_HERE);
}

}  // namespace corva::tidewell::gui
