#include "core/PerkKind.hpp"

#include "corva/enum_names.hpp"

namespace corva::tidewell::core {

namespace {

const char* const names[] = {
    "seller-speed",
    "item-price",
    "waiting-time",
    "bonus-lifetime",
    "click-chain-money",
    "shark-cycles",
    "cleaner-woman-speed",
    "cleaner-robot-speed",
    "cleaner-robot-slots",
    "shark-damage-hits",
    "customer-entering-speed",
    "hint-recharge-time",
};

}  // namespace

std::string name_of(PerkKind kind) {
  return corva::enum_name(names, kind, CORVA_HERE, "Attempt to take non-existent perk name by perk id: '");
}

}  // namespace corva::tidewell::core
