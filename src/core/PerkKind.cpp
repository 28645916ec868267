/*
 * Maps each perk kind to its text name and passes kinds to the shared enum stream helpers.
 */
#include "core/PerkKind.hpp"

#include "corva/enum_names.hpp"
#include "corva/io/IStream.hpp"
#include "corva/io/OStream.hpp"
#include "corva/io/enum_values.hpp"

namespace corva::tidewell::core {

namespace {

// Indexed by the kind's value, so the order must follow the enumerators: names[5], "shark-cycles",
// belongs to perk_shark_cycles = 5. PerksSettings::load() builds holder paths from these names, so
// they must match the documents.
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

corva::io::OStream& operator<<(corva::io::OStream& stream, PerkKind kind) {
  corva::io::write_enum(stream, kind);
  return stream;
}

corva::io::IStream& operator>>(corva::io::IStream& stream, PerkKind& kind) {
  corva::io::read_enum(stream, kind);
  return stream;
}

}  // namespace corva::tidewell::core
