/*
 * Gives each bonus kind its text name through a table lookup.
 */
#include "logic/BonusKind.hpp"

#include "corva/enum_names.hpp"

namespace corva::tidewell::logic::bonus {

namespace {

// The kind is the index, so the order must follow BonusKind: 3 gives "rise-mood". A new kind needs
// its name at the same place.
const char* const names[] = {
    "inc-money",
    "seller-speed",
    "shark-dont-scare",
    "rise-mood",
    "freeze-mood",
    "disable-trash",
    "shark",
};

}  // namespace

std::string name_of(BonusKind kind) {
  return corva::enum_name(names, kind, CORVA_HERE, "Attempt to take non-existent bonus name by bonus kind: '");
}

}  // namespace corva::tidewell::logic::bonus
