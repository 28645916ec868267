#pragma once

#include <string>
#include <string_view>

namespace corva::tidewell::logic {

// The kinds of customers that waves bring to the beach.
enum CustomerKind : int {
  customer_muscularman = 0,
  customer_woman = 1,
  customer_fatman = 2,
  customer_glamour = 3,
  customer_girl = 4,
  customer_boy = 5,
  customer_oldman = 6,
  customer_indus = 7,
  customer_afroteen = 8,
  customer_sportsman = 9,
  customer_macho = 10,
  customer_kind_count
};

// The end of the values, for corva::increment_enum.
constexpr CustomerKind enum_end(CustomerKind) { return customer_kind_count; }

// The kind's name; any other value (negative ones too) raises std::runtime_error.
std::string name_of(CustomerKind kind);

// The kind whose name equals `name` exactly (case-sensitive); any other
// name raises std::runtime_error.
CustomerKind customer_kind_type_of(std::string_view name);

}  // namespace corva::tidewell::logic
