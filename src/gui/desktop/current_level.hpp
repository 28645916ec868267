#pragma once

#include <memory>

namespace corva::tidewell::core {
class NormalLevelDescriptor;
class SearchLevelDescriptor;
class Session;
}  // namespace corva::tidewell::core

namespace corva::tidewell::gui {

// The descriptor of the session's current level of the current beach.
// Raises "Not a normal level: " + the level id when the level is of another
// kind (a search level).
std::shared_ptr<core::NormalLevelDescriptor> current_normal_level(const core::Session& session);

// Likewise for a search level: raises "Not a search level: " + the level id.
std::shared_ptr<core::SearchLevelDescriptor> current_search_level(const core::Session& session);

}  // namespace corva::tidewell::gui
