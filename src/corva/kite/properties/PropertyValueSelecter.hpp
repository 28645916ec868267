#pragma once

namespace corva::properties {

// A chooser that the property window offers for a property instead of free
// text: a fixed set of values, each with its name.
class PropertyValueSelecter {
 public:
  virtual ~PropertyValueSelecter() = default;
  virtual int value_count() const = 0;
  // Null past the end.
  virtual const char* value_name(int index) const = 0;
};

}  // namespace corva::properties
