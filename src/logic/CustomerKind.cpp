/*
 * Translates customer kinds to their names and back through one table, leaving range checks and
 * errors to the shared enum helpers.
 */
#include "logic/CustomerKind.hpp"

#include "corva/enum_names.hpp"

namespace corva::tidewell::logic {

namespace {

// A name's index is its enum value, so the order must match CustomerKind: "glamour" stands at 3.
const char* const names[] = {
    "muscularman",
    "woman",
    "fatman",
    "glamour",
    "girl",
    "boy",
    "oldman",
    "indus",
    "afroteen",
    "sportsman",
    "macho",
};

}  // namespace

std::string name_of(CustomerKind kind) {
  return corva::enum_name(names, kind, CORVA_HERE, "Attempt to take non-existent customer name by customer id: '");
}

CustomerKind customer_kind_type_of(std::string_view name) {
  return corva::enum_value<CustomerKind>(names, name, CORVA_HERE, "Attempt to take non-existent customer kind by customer name: '");
}

}  // namespace corva::tidewell::logic
