#pragma once

#include <string>

namespace corva::properties {

// Carries a property's value text into the object that uses the property: a
// holder read calls it at once, and every later change of the property again.
class PropertyValueUpdaterBase {
 public:
  virtual ~PropertyValueUpdaterBase() = default;
  virtual void update(const std::string& text) = 0;
};

}  // namespace corva::properties
