/*
 * Looks up the descriptor of the session's current level and narrows it to a normal level.
 */
#include "gui/desktop/normal_level.hpp"

#include <string>

#include "core/LevelInfo.hpp"
#include "core/NormalLevelDescriptor.hpp"
#include "core/Session.hpp"
#include "corva/Exception.hpp"

namespace corva::tidewell::gui {

std::shared_ptr<core::NormalLevelDescriptor> current_normal_level(const core::Session& session) {
  const std::string& level_id = session.current_level_id();
  auto level = std::dynamic_pointer_cast<core::NormalLevelDescriptor>(
      session.level_descriptor(session.current_beach_id(), level_id).descriptor());
  // The cast gives null for a null descriptor as well as for one of another type, so both raise
  // here.
  if (!level) raise_runtime_error(CORVA_HERE, ("Not a normal level: " + level_id).c_str());
  return level;
}

}  // namespace corva::tidewell::gui
