#pragma once

#include <string>
#include <string_view>

namespace corva::tidewell::logic {

// A customer's mood, from best to worst. Unlike the other names these use
// underscores, as the interface's image and sound names do.
enum CustomerMoodKind : int {
  mood_satisfied = 0,
  mood_almost_satisfied = 1,
  mood_so_so = 2,
  mood_almost_dissatisfied = 3,
  mood_dissatisfied = 4,
  customer_mood_kind_count
};

// The end of the values, for corva::increment_enum.
constexpr CustomerMoodKind enum_end(CustomerMoodKind) { return customer_mood_kind_count; }

// The kind's name; any other value (negative ones too) raises std::runtime_error.
std::string customer_mood_kind_name_of(CustomerMoodKind kind);

}  // namespace corva::tidewell::logic
