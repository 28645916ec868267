#pragma once

#include <string>
#include <string_view>

namespace corva::tidewell::logic::bonus {

// The kinds of bonuses: six customer bonuses and the shark.
enum BonusKind : int {
  bonus_inc_money = 0,
  bonus_seller_speed = 1,
  bonus_shark_dont_scare = 2,
  bonus_rise_mood = 3,
  bonus_freeze_mood = 4,
  bonus_disable_trash = 5,
  bonus_shark = 6,
  bonus_kind_count
};

// The end of the values, for corva::increment_enum.
constexpr BonusKind enum_end(BonusKind) { return bonus_kind_count; }

// The kind's name; any other value (negative ones too) raises std::runtime_error.
std::string name_of(BonusKind kind);

}  // namespace corva::tidewell::logic::bonus
