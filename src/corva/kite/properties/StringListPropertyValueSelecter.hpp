/*
 * Implements the chooser interface over a vector of strings that it owns, with valid indices from
 * 0 to value_count() - 1.
 */
#pragma once

#include <string>
#include <vector>

#include "corva/kite/properties/PropertyValueSelecter.hpp"

namespace corva::properties {

// A chooser over a fixed list of strings.
class StringListPropertyValueSelecter : public PropertyValueSelecter {
 public:
  explicit StringListPropertyValueSelecter(std::vector<std::string> values) : values_(std::move(values)) {}

  int value_count() const override { return static_cast<int>(values_.size()); }
  const char* value_name(int index) const override;

 private:
  // No method changes it after construction, so pointers from value_name stay valid meanwhile.
  std::vector<std::string> values_;
};

}  // namespace corva::properties
