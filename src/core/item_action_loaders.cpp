/*
 * Builds show and hide actions from their property nodes. A table maps each action kind to its
 * loader, and both loaders run through one template in which only the action type differs.
 */
#include "core/item_action_loaders.hpp"

#include "core/ItemActionHideItems.hpp"
#include "core/ItemActionShowItems.hpp"
#include "core/id_list.hpp"
#include "corva/kite/KitePropertyHolder.hpp"

namespace corva::tidewell::core {

namespace {

template <class Action>
std::shared_ptr<ItemActionData> load_listing_action(kite::KitePropertyHolder& holder) {
  auto action = std::make_shared<Action>();
  action->item_ids = split_id_list(holder.value_text("item_ids", ""));
  return action;
}

}  // namespace

std::map<ItemActionKind, ItemActionLoader>& item_action_loaders() {
  static std::map<ItemActionKind, ItemActionLoader> loaders;
  return loaders;
}

void register_item_action_loaders() {
  auto& loaders = item_action_loaders();
  // A table with even one entry counts as filled, so a repeated call replaces nothing and adds
  // nothing.
  if (!loaders.empty()) {
    return;
  }
  loaders[item_action_show_items] = load_show_items;
  loaders[item_action_hide_items] = load_hide_items;
}

// Needs a non-null holder, as it is dereferenced without a check.
std::shared_ptr<ItemActionData> load_show_items(const std::shared_ptr<kite::KitePropertyHolder>& holder) {
  return load_listing_action<ItemActionShowItems>(*holder);
}

std::shared_ptr<ItemActionData> load_hide_items(const std::shared_ptr<kite::KitePropertyHolder>& holder) {
  return load_listing_action<ItemActionHideItems>(*holder);
}

}  // namespace corva::tidewell::core
