#pragma once

#include <string>
#include <string_view>

namespace corva::tidewell::logic {

// The kinds of items that buildings hand out and customers ask for (and
// trash, which customers leave behind).
enum ItemKind : int {
  item_rubber_ring = 0,
  item_diving = 1,
  item_matrass = 2,
  item_deep_diving = 3,
  item_surfing = 4,
  item_ski = 5,
  item_wind_surfing = 6,
  item_parachute = 7,
  item_mineral_water = 8,
  item_sandwich = 9,
  item_ice_cream = 10,
  item_juice = 11,
  item_cocktail = 12,
  item_toy = 13,
  item_aquapark = 14,
  item_souvenir = 15,
  item_playground = 16,
  item_trash = 17,
  item_cream = 18,
  item_umbrella_open = 19,
  item_umbrella_close = 20,
  item_kind_count
};

// The end of the values, for corva::increment_enum.
constexpr ItemKind enum_end(ItemKind) { return item_kind_count; }

// The kind's name; any other value (negative ones too) raises std::runtime_error.
std::string name_of(ItemKind kind);

// The kind whose name equals `name` exactly (case-sensitive); any other
// name raises std::runtime_error.
ItemKind item_kind_type_of(std::string_view name);

}  // namespace corva::tidewell::logic
