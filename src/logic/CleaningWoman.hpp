#pragma once

#include <memory>

#include "logic/Cleaner.hpp"

namespace corva::tidewell::logic {

// A cleaner of her own; the level assembly limits what she carries with
// "game/@cleaning_woman_items_capacity".
class CleaningWoman : public Cleaner, public std::enable_shared_from_this<CleaningWoman> {
 public:
  CleaningWoman() : Cleaner(cleaner_woman) {}
};

}  // namespace corva::tidewell::logic
