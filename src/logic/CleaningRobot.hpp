#pragma once

#include <memory>

#include "logic/Cleaner.hpp"

namespace corva::tidewell::logic {

// A cleaning machine; the level assembly limits what it carries with
// "game/@cleaning_robot_items_capacity".
class CleaningRobot : public Cleaner, public std::enable_shared_from_this<CleaningRobot> {
 public:
  CleaningRobot() : Cleaner(cleaner_robot) {}
};

}  // namespace corva::tidewell::logic
