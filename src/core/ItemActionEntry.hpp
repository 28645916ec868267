#pragma once

#include <memory>

#include "core/ItemActionKind.hpp"

namespace corva::tidewell::core {

class ItemActionData;

// One action of an item: the kind names the derived type of the data.
struct ItemActionEntry {
  ItemActionKind kind;
  std::shared_ptr<ItemActionData> data;
};

}  // namespace corva::tidewell::core
