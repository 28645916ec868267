#pragma once

#include <string>

namespace corva::tidewell::core {

// The node of a section of a level in its property document:
// "root/levels/" + group + "/" + level + "/" + section.
inline std::string level_node_path(const std::string& group_id, const std::string& level_id,
                                   const std::string& section) {
  return "root/levels/" + group_id + "/" + level_id + "/" + section;
}

}  // namespace corva::tidewell::core
