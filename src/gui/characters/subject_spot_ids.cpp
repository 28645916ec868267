/*
 * Builds spot ids by joining names with fixed separators. The public functions, one for each kind
 * of character, go through one template, so their ids share one form.
 */
#include "gui/characters/subject_spot_ids.hpp"

namespace corva::tidewell::gui {

namespace {

// The type of action picks the name_of overload, so a new action enumeration needs its own name_of
// to work here.
template <class Action>
std::string spot_id(Action action, SubjectAnimationDirectionId direction) {
  return name_of(action) + "-" + name_of(direction);
}

}  // namespace

std::string seller_spot_id(SellerAnimationActionId action, SubjectAnimationDirectionId direction) {
  return spot_id(action, direction);
}

std::string shark_spot_id(SharkAnimationActionId action, SubjectAnimationDirectionId direction) {
  return spot_id(action, direction);
}

std::string rescuer_spot_id(RescuerAnimationActionId action, SubjectAnimationDirectionId direction) {
  return spot_id(action, direction);
}

std::string cleaning_woman_spot_id(CleaningWomanAnimationActionId action, SubjectAnimationDirectionId direction) {
  return spot_id(action, direction);
}

std::string cleaning_robot_spot_id(CleaningRobotAnimationActionId action, SubjectAnimationDirectionId direction) {
  return spot_id(action, direction);
}

std::string customer_spot_id(const std::string& variant, CustomerAnimationActionId action,
                             SubjectAnimationDirectionId direction) {
  const std::string id = spot_id(action, direction);
  // An empty variant must add no "_" either: "lie-up" stays as it is and does not become
  // "_lie-up".
  return variant.empty() ? id : variant + "_" + id;
}

}  // namespace corva::tidewell::gui
