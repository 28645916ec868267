#pragma once

#include <string>

namespace corva::tidewell::core {

// What finding an item of a search scene does to other items of the scene.
enum ItemActionKind : int { item_action_show_items = 0, item_action_hide_items = 1, item_action_kind_count };

// The end of the values, for corva::increment_enum.
constexpr ItemActionKind enum_end(ItemActionKind) { return item_action_kind_count; }

// "show_items" or "hide_items"; any other value raises std::runtime_error.
std::string name_of(ItemActionKind kind);

}  // namespace corva::tidewell::core
