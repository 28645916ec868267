#pragma once

#include <string>

#include "gui/characters/CleaningRobotAnimationActionId.hpp"
#include "gui/characters/CleaningWomanAnimationActionId.hpp"
#include "gui/characters/CustomerAnimationActionId.hpp"
#include "gui/characters/RescuerAnimationActionId.hpp"
#include "gui/characters/SellerAnimationActionId.hpp"
#include "gui/characters/SharkAnimationActionId.hpp"
#include "gui/characters/SubjectAnimationDirectionId.hpp"

namespace corva::tidewell::gui {

// The id of a character's spot, which is also the end of its file name:
// action name + "-" + direction name ("ice_cream-down-left"). Called on the
// game thread and on the image sets' loading threads. An id outside its
// enumeration raises as name_of does.
std::string seller_spot_id(SellerAnimationActionId action, SubjectAnimationDirectionId direction);
std::string shark_spot_id(SharkAnimationActionId action, SubjectAnimationDirectionId direction);
std::string rescuer_spot_id(RescuerAnimationActionId action, SubjectAnimationDirectionId direction);
std::string cleaning_woman_spot_id(CleaningWomanAnimationActionId action, SubjectAnimationDirectionId direction);
std::string cleaning_robot_spot_id(CleaningRobotAnimationActionId action, SubjectAnimationDirectionId direction);

// A customer's spot id, with the variant in front when there is one:
// "undress_stand-down" for the variant "undress", "lie-up" for none.
std::string customer_spot_id(const std::string& variant, CustomerAnimationActionId action,
                             SubjectAnimationDirectionId direction);

}  // namespace corva::tidewell::gui
