/*
 * Turns an item action kind into the name used for its node in the document.
 */
#include "core/ItemActionKind.hpp"

#include "corva/enum_names.hpp"

namespace corva::tidewell::core {

namespace {

// Ordered like the values of ItemActionKind: show_items is 0.
const char* const names[] = {
    "show_items",
    "hide_items",
};

}  // namespace

std::string name_of(ItemActionKind kind) {
  return corva::enum_name(names, kind, CORVA_HERE, "Attempt to take non-existent item action name by its id: '");
}

}  // namespace corva::tidewell::core
