#pragma once

#include <string>
#include <string_view>

namespace corva::tidewell::logic {

// The kinds of level missions, as the level files name them.
enum MissionKind : int {
  mission_time = 0,
  mission_money = 1,
  mission_served_customers = 2,
  mission_served_customer_kind = 3,
  mission_served_customers_kind = 4,
  mission_took_item = 5,
  mission_took_items = 6,
  mission_items_count = 7,
  mission_composite = 8,
  mission_kind_count
};

// The end of the values, for corva::increment_enum.
constexpr MissionKind enum_end(MissionKind) { return mission_kind_count; }

// The kind's name; any other value (negative ones too) raises std::runtime_error.
std::string name_of(MissionKind kind);

// The kind whose name equals `name` exactly (case-sensitive); any other
// name raises std::runtime_error.
MissionKind mission_kind_type_of(std::string_view name);

}  // namespace corva::tidewell::logic
