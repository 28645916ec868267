#pragma once

#include <string>

#include "corva/kite/KitePropertyHolder.hpp"
#include "corva/kite/PropertyManagerRegistry.hpp"
#include "corva/kite/properties/Properties.hpp"
#include "corva/kite/properties/Property.hpp"

namespace screens_test {

// Sets a value of the common skin as the property editor would.
inline void EditSkin(const std::string& path, const std::string& name, const std::string& value) {
  corva::kite::KitePropertyHolder holder(path, corva::kite::common_property_manager_id);
  holder.value_text(name, value);
  holder.properties()->find_property(name)->set_value(value);
}

}  // namespace screens_test
