/*
 * Gives the name of a customer's mood by using the mood's value as an index.
 */
#include "logic/CustomerMoodKind.hpp"

#include "corva/enum_names.hpp"

namespace corva::tidewell::logic {

namespace {

// Must stay in the order of CustomerMoodKind: 2 gives "so_so".
const char* const names[] = {
    "satisfied",
    "almost_satisfied",
    "so_so",
    "almost_dissatisfied",
    "dissatisfied",
};

}  // namespace

std::string customer_mood_kind_name_of(CustomerMoodKind kind) {
  return corva::enum_name(names, kind, CORVA_HERE, "Attempt to take non-existent customer's mood by mood kind: '");
}

}  // namespace corva::tidewell::logic
