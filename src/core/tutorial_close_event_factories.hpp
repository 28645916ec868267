#pragma once

#include <functional>
#include <memory>

#include "core/TutorialCloseEventData.hpp"
#include "core/TutorialCloseEventId.hpp"

namespace corva::tidewell::core {

// The process-wide table from a close-event kind to the maker of its default
// data. A screen change carries no data and has no maker.
using TutorialCloseEventDataFactory = std::function<std::shared_ptr<TutorialCloseEventData>()>;

// Fills the table with every kind but the screen change, when it is still
// empty; the first tutorial manager does so when it is built.
void register_tutorial_close_event_factories();

// New default data of the kind; empty for a kind the table does not hold.
std::shared_ptr<TutorialCloseEventData> make_tutorial_close_event_data(TutorialCloseEventId kind);

}  // namespace corva::tidewell::core
