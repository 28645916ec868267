#pragma once

#include <string>
#include <string_view>

#include "corva/type_name.hpp"

namespace corva::io {
class OStream;
class IStream;
}  // namespace corva::io

namespace corva::tidewell::logic {

// The kinds of buildings of a beach. Game data, saved campaigns and skins know
// them by these names and values; the item kinds "toy", "aquapark",
// "souvenir" and "playground" share names with buildings but not values.
enum BuildingKind : int {
  building_cloakroom = 0,
  building_lounge = 1,
  building_bathing = 2,
  building_rolling = 3,
  building_souvenir = 4,
  building_playground = 5,
  building_food = 6,
  building_aquapark = 7,
  building_toy = 8,
  building_tower = 9,
  building_food_influence = 10,
  building_robot = 11,
  building_kind_count
};

// The end of the values, for corva::increment_enum.
constexpr BuildingKind enum_end(BuildingKind) { return building_kind_count; }

// The kind's name; any other value (negative ones too) raises std::runtime_error.
std::string name_of(BuildingKind kind);

// One byte in object streams; reading accepts 0 to 11 and fails the stream
// on anything else.
corva::io::OStream& operator<<(corva::io::OStream& stream, BuildingKind kind);
corva::io::IStream& operator>>(corva::io::IStream& stream, BuildingKind& kind);

}  // namespace corva::tidewell::logic

CORVA_TYPE_NAME(corva::tidewell::logic::BuildingKind, "enum corva::tidewell::logic::BuildingKind");
