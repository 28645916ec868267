#pragma once

#include <string>
#include <vector>

#include "core/ItemActionData.hpp"

namespace corva::tidewell::core {

// Shows the listed items of the same scene.
class ItemActionShowItems : public ItemActionData {
 public:
  std::vector<std::string> item_ids;
};

}  // namespace corva::tidewell::core
