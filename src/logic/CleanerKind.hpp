#pragma once

#include <string>
#include <string_view>

namespace corva::tidewell::logic {

// Who collects the trash of a level.
enum CleanerKind : int {
  cleaner_seller = 0,
  cleaner_woman = 1,
  cleaner_robot = 2,
  cleaner_kind_count
};

// The end of the values, for corva::increment_enum.
constexpr CleanerKind enum_end(CleanerKind) { return cleaner_kind_count; }

// The kind's name; any other value (negative ones too) raises std::runtime_error.
std::string name_of(CleanerKind kind);

// The kind whose name equals `name` exactly (case-sensitive); any other
// name raises std::runtime_error.
CleanerKind cleaner_kind_type_of(std::string_view name);

}  // namespace corva::tidewell::logic
