#pragma once

#include <memory>
#include <string>

namespace corva::properties {

class Properties;
class PropertyHolder;

// One tunable value: a name and its text. A property created for a holder
// whose parent holder already has a property of that name takes its value from
// the parent's (its override) until it gets a value of its own.
class Property : public std::enable_shared_from_this<Property> {
 public:
  Property(std::string name, std::string text);

  const std::string& name() const { return name_; }
  // The text at the end of the override chain; the own text without override.
  std::string value() const;
  // Stores a new own text and propagates the change; the same value does nothing.
  void set_value(const std::string& text);
  bool inherits() const { return !override_.expired(); }

  Properties* group() const { return group_; }
  void set_group(Properties* group) { group_ = group; }

  // The parent holder's property this one takes its value from; the override
  // is held weakly so that a removed parent property ends the chain here.
  void set_override(const std::shared_ptr<Property>& property, PropertyHolder* holder);
  void clear_override();
  PropertyHolder* override_holder() const { return override_holder_; }

  // Set when a holder uses the value as the name of a group to include; a
  // change then exchanges the included group.
  bool links_group() const { return links_group_; }
  void set_links_group() { links_group_ = true; }

 private:
  std::string name_;
  std::string text_;
  Properties* group_ = nullptr;
  std::weak_ptr<Property> override_;
  PropertyHolder* override_holder_ = nullptr;
  bool links_group_ = false;
};

}  // namespace corva::properties
