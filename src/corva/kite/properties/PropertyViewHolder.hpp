#pragma once

#include <map>
#include <memory>
#include <string>

#include "corva/kite/properties/PropertyView.hpp"

namespace corva::properties {

// The views of holder properties by holder name and property name. One global
// instance exists only in tuning mode, so views are recorded only then.
class PropertyViewHolder {
 public:
  void set_view(const std::string& holder_name, const std::string& property_name, std::shared_ptr<PropertyView> view);
  PropertyView* find_view(const std::string& holder_name, const std::string& property_name) const;

 private:
  std::map<std::string, std::map<std::string, std::shared_ptr<PropertyView>>> views_;
};

// Makes the global instance, replacing one that existed.
void create_property_view_holder();
PropertyViewHolder* property_view_holder();
// Null when there is no instance or no view.
PropertyView* find_property_view(const std::string& holder_name, const std::string& property_name);

}  // namespace corva::properties
