#pragma once

#include <map>
#include <memory>
#include <string>

namespace corva::properties {

// A presentation hint the property window may ask for; nothing fills one yet.
class PropertyWndStyle {
 public:
  virtual ~PropertyWndStyle() = default;
};

// Window styles by holder name and by holder and property name.
class PropertyWndStyleHolder {
 public:
  PropertyWndStyle* holder_style(const std::string& holder_name) const;
  PropertyWndStyle* property_style(const std::string& holder_name, const std::string& property_name) const;

 private:
  std::map<std::string, std::shared_ptr<PropertyWndStyle>> holder_styles_;
  std::map<std::string, std::map<std::string, std::shared_ptr<PropertyWndStyle>>> property_styles_;
};

// Makes the global instance, replacing one that existed.
void create_property_wnd_style_holder();
// Null when there is no instance or no style.
PropertyWndStyle* find_holder_style(const std::string& holder_name);
PropertyWndStyle* find_property_style(const std::string& holder_name, const std::string& property_name);

}  // namespace corva::properties
