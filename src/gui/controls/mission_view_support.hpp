#pragma once

#include <memory>
#include <string>

#include "corva/Exception.hpp"

namespace Kite {
class MemoryImage;
}
namespace corva::tidewell::logic {
class MissionBase;
}

namespace corva::tidewell::gui {

inline constexpr const char* invalid_mission_message = "An attempt to create a view of the mission with the invalid mission";

// The mission as the class a view shows; any other class, or none, raises
// the invalid-mission error at `where`.
template <class Mission>
std::shared_ptr<Mission> mission_as(const std::shared_ptr<logic::MissionBase>& mission, const SourceLocation& where) {
  auto typed = std::dynamic_pointer_cast<Mission>(mission);
  if (!typed) raise_runtime_error(where, invalid_mission_message);
  return typed;
}

// Whether the common property manager holds a group of that name.
bool has_common_properties(const std::string& group);

// The picture named by the "path" of the node `icon_path` of the common
// skin, with the parameter replaced by the value; empty when it does not load.
std::shared_ptr<Kite::MemoryImage> task_icon(const std::string& icon_path, const std::string& parameter,
                                             const std::string& value);

}  // namespace corva::tidewell::gui
