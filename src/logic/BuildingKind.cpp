/*
 * Turns building kinds into names through a table and passes them through object streams as enum
 * values.
 */
#include "logic/BuildingKind.hpp"

#include "corva/enum_names.hpp"
#include "corva/io/IStream.hpp"
#include "corva/io/OStream.hpp"
#include "corva/io/enum_values.hpp"

namespace corva::tidewell::logic {

namespace {

// Looked up by the enum's value, so the order must follow BuildingKind: value 6 is "food" and
// value 10 is "food-influence". A new kind needs its name at the matching position.
const char* const names[] = {
    "cloakroom",
    "lounge",
    "bathing",
    "rolling",
    "souvenir",
    "playground",
    "food",
    "aquapark",
    "toy",
    "tower",
    "food-influence",
    "robot",
};

}  // namespace

std::string name_of(BuildingKind kind) {
  return corva::enum_name(names, kind, CORVA_HERE, "Attempt to take non-existent building name by building id: '");
}

corva::io::OStream& operator<<(corva::io::OStream& stream, BuildingKind kind) {
  corva::io::write_enum(stream, kind);
  return stream;
}

corva::io::IStream& operator>>(corva::io::IStream& stream, BuildingKind& kind) {
  corva::io::read_enum(stream, kind);
  return stream;
}

}  // namespace corva::tidewell::logic
