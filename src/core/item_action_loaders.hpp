#pragma once

#include <functional>
#include <map>
#include <memory>

#include "core/ItemActionKind.hpp"

namespace corva::kite {
class KitePropertyHolder;
}

namespace corva::tidewell::core {

class ItemActionData;

// Makes an action from the holder of its node.
using ItemActionLoader =
    std::function<std::shared_ptr<ItemActionData>(const std::shared_ptr<kite::KitePropertyHolder>&)>;

// The process-wide loaders by action kind; empty until the first item is read.
std::map<ItemActionKind, ItemActionLoader>& item_action_loaders();
// Fills the loaders when they are still empty; otherwise does nothing.
void register_item_action_loaders();

// Both read "item_ids" once and split it at commas and blanks; later edits of
// the property do not change a loaded action.
std::shared_ptr<ItemActionData> load_show_items(const std::shared_ptr<kite::KitePropertyHolder>& holder);
std::shared_ptr<ItemActionData> load_hide_items(const std::shared_ptr<kite::KitePropertyHolder>& holder);

}  // namespace corva::tidewell::core
