#pragma once

#include <string>
#include <vector>

namespace corva::tidewell::logic {

// One task of a search level: the item ids to be found.
struct ItemsCountTask {
  std::vector<std::string> item_ids;
  // The ids not found yet.
  std::vector<std::string> remaining_ids;
  int found = 0;
  // The number of ids given when the task was made.
  int target = 0;
  // The first id of the task.
  std::string name;
};

}  // namespace corva::tidewell::logic
