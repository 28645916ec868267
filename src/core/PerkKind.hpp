#pragma once

#include <string>

#include "corva/type_name.hpp"

namespace corva::io {
class OStream;
class IStream;
}  // namespace corva::io

namespace corva::tidewell::core {

// The perks a player can buy on a beach. Beach documents and saved
// campaigns know them by these names and values.
enum PerkKind : int {
  perk_seller_speed = 0,
  perk_item_price = 1,
  perk_waiting_time = 2,
  perk_bonus_lifetime = 3,
  perk_click_chain_money = 4,
  perk_shark_cycles = 5,
  perk_cleaner_woman_speed = 6,
  perk_cleaner_robot_speed = 7,
  perk_cleaner_robot_slots = 8,
  perk_shark_damage_hits = 9,
  perk_customer_entering_speed = 10,
  perk_hint_recharge_time = 11,
  perk_kind_count
};

// The end of the values, for corva::increment_enum.
constexpr PerkKind enum_end(PerkKind) { return perk_kind_count; }

// The kind's name; any other value (negative ones too) raises std::runtime_error.
std::string name_of(PerkKind kind);

// One byte in object streams (saved campaigns); reading accepts 0 to 11 and
// fails the stream on anything else.
corva::io::OStream& operator<<(corva::io::OStream& stream, PerkKind kind);
corva::io::IStream& operator>>(corva::io::IStream& stream, PerkKind& kind);

}  // namespace corva::tidewell::core

CORVA_TYPE_NAME(corva::tidewell::core::PerkKind, "enum corva::tidewell::core::PerkKind");
