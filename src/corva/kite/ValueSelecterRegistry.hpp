#pragma once

#include <map>
#include <memory>
#include <string>

namespace corva::properties {
class PropertyValueSelecter;
}

namespace corva::kite {

// The choosers the property window offers for a property instead of free
// text, by holder name and property name. The registry only keeps them.
class ValueSelecterRegistry {
 public:
  using Selecter = std::shared_ptr<properties::PropertyValueSelecter>;

  void set(const std::string& holder_name, const std::string& property_name, Selecter selecter);
  // Null when none is registered for the pair.
  Selecter find(const std::string& holder_name, const std::string& property_name) const;
  void clear() { selecters_.clear(); }

 private:
  std::map<std::string, std::map<std::string, Selecter>> selecters_;
};

// Makes an empty global registry, replacing one that existed.
void create_value_selecter_registry();
// The global registry, or null until it is made.
ValueSelecterRegistry* value_selecter_registry();

}  // namespace corva::kite
