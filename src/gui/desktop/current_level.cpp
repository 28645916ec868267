/*
 * Finds the session's current level and casts it to the descriptor type the caller needs. Both
 * public functions share one template and differ in that type and in the word the error message
 * uses.
 */
#include "gui/desktop/current_level.hpp"

#include <string>

#include "core/LevelInfo.hpp"
#include "core/NormalLevelDescriptor.hpp"
#include "core/SearchLevelDescriptor.hpp"
#include "core/Session.hpp"
#include "corva/Exception.hpp"

namespace corva::tidewell::gui {

namespace {

template <class Descriptor>
std::shared_ptr<Descriptor> current_level_of_kind(const core::Session& session, const std::string& kind) {
  const std::string& level_id = session.current_level_id();
  // The cast gives null for another kind of level and for an empty descriptor alike, so both end
  // in the raise below.
  auto level = std::dynamic_pointer_cast<Descriptor>(
      session.level_descriptor(session.current_beach_id(), level_id).descriptor());
  if (!level) raise_runtime_error(CORVA_HERE, ("Not a " + kind + " level: " + level_id).c_str());
  return level;
}

}  // namespace

std::shared_ptr<core::NormalLevelDescriptor> current_normal_level(const core::Session& session) {
  return current_level_of_kind<core::NormalLevelDescriptor>(session, "normal");
}

std::shared_ptr<core::SearchLevelDescriptor> current_search_level(const core::Session& session) {
  return current_level_of_kind<core::SearchLevelDescriptor>(session, "search");
}

}  // namespace corva::tidewell::gui
