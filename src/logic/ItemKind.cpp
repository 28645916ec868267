/*
 * Translates item kinds to their names and back through one table, so both directions agree.
 */
#include "logic/ItemKind.hpp"

#include "corva/enum_names.hpp"

namespace corva::tidewell::logic {

namespace {

// The position is the kind's value: "mineral-water" is entry 8, as item_mineral_water is 8.
// Lookups compare the exact text, so a changed spelling breaks callers that use the old one.
const char* const names[] = {
    "rubber-ring",
    "diving",
    "matrass",
    "deep-diving",
    "surfing",
    "ski",
    "wind-surfing",
    "parachute",
    "mineral-water",
    "sandwich",
    "ice-cream",
    "juice",
    "cocktail",
    "toy",
    "aquapark",
    "souvenir",
    "playground",
    "trash",
    "cream",
    "umbrella-open",
    "umbrella-close",
};

}  // namespace

std::string name_of(ItemKind kind) {
  return corva::enum_name(names, kind, CORVA_HERE, "Attempt to take non-existent item name by item kind: '");
}

ItemKind item_kind_type_of(std::string_view name) {
  return corva::enum_value<ItemKind>(names, name, CORVA_HERE, "Attempt to take non-existent item kind by item name: '");
}

}  // namespace corva::tidewell::logic
