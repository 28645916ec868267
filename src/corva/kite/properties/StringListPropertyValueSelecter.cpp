/*
 * Returns a pointer into the stored string, or null for an index outside the list.
 */
#include "corva/kite/properties/StringListPropertyValueSelecter.hpp"

namespace corva::properties {

const char* StringListPropertyValueSelecter::value_name(int index) const {
  if (index < 0 || index >= value_count()) return nullptr;
  return values_[static_cast<std::size_t>(index)].c_str();
}

}  // namespace corva::properties
