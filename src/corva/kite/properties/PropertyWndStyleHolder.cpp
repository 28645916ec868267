/*
 * Looks up window styles by holder name, or by holder and property name, in maps that start empty.
 * The free functions forward to one global instance and answer null until it has been created.
 */
#include "corva/kite/properties/PropertyWndStyleHolder.hpp"

namespace corva::properties {

namespace {

std::unique_ptr<PropertyWndStyleHolder> global_styles;

// Serves both the holder map and the inner property maps; the map keeps ownership of the style it
// returns.
template <class Map>
PropertyWndStyle* find_style(const Map& styles, const std::string& key) {
  auto found = styles.find(key);
  return found == styles.end() ? nullptr : found->second.get();
}

}  // namespace

PropertyWndStyle* PropertyWndStyleHolder::holder_style(const std::string& holder_name) const {
  return find_style(holder_styles_, holder_name);
}

PropertyWndStyle* PropertyWndStyleHolder::property_style(const std::string& holder_name,
                                                         const std::string& property_name) const {
  // Uses find rather than operator[], which would insert an empty inner map for an unknown holder
  // and could not compile in a const method.
  auto holder = property_styles_.find(holder_name);
  return holder == property_styles_.end() ? nullptr : find_style(holder->second, property_name);
}

void create_property_wnd_style_holder() { global_styles = std::make_unique<PropertyWndStyleHolder>(); }

PropertyWndStyle* find_holder_style(const std::string& holder_name) {
  return global_styles ? global_styles->holder_style(holder_name) : nullptr;
}

PropertyWndStyle* find_property_style(const std::string& holder_name, const std::string& property_name) {
  return global_styles ? global_styles->property_style(holder_name, property_name) : nullptr;
}

}  // namespace corva::properties
