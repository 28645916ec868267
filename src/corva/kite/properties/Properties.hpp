#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace corva::properties {

class Property;
class PropertyHolder;
class PropertyManager;
class PropertyValueUpdaterBase;

using UpdaterList = std::vector<std::shared_ptr<PropertyValueUpdaterBase>>;

// A named group of properties, owned by a property manager. A group may include
// other groups of its manager; a lookup that misses in the group searches them.
// Changes reach the group's updaters, the groups that include it and the
// manager's listeners.
class Properties {
 public:
  explicit Properties(std::string name);
  Properties(const Properties&) = delete;
  Properties& operator=(const Properties&) = delete;

  const std::string& name() const { return name_; }
  PropertyManager* owner() const { return owner_; }
  void set_owner(PropertyManager* owner) { owner_ = owner; }

  // The group's own property of that name, else the first found depth-first in
  // the included groups; null when none has it.
  Property* find_property(const std::string& name) const;
  // Only the group's own property.
  Property* own_property(const std::string& name) const;
  void add_property(const std::shared_ptr<Property>& property);
  void remove_property(const std::string& name);
  bool empty() const { return properties_.empty(); }
  // The own properties in the order they were added.
  const std::vector<std::shared_ptr<Property>>& order() const { return order_; }

  // Includes the manager's group of that name; null when there is none or when
  // it would include the group in itself (directly or through its children).
  Properties* include(const std::string& name);
  Properties* remove_child(const std::string& name);
  const std::vector<Properties*>& children() const { return children_; }
  const std::vector<Properties*>& parents() const { return parents_; }

  // The change propagation for a property of this group or of an included one.
  void on_property_changed(Property& property, const std::string& old_value);

  // Updaters a holder registered for a property name of this group.
  void add_updater(const std::string& name, PropertyHolder* holder, std::shared_ptr<PropertyValueUpdaterBase> updater);
  void remove_updaters_of(PropertyHolder* holder);

  // Updaters of properties of other groups that take this group's property as
  // their override, found through `parent` (a holder bound to this group).
  void add_inherited(const std::string& name, PropertyHolder* parent, const std::shared_ptr<Property>& inheritor,
                     std::shared_ptr<PropertyValueUpdaterBase> updater);
  void drop_inherited(const std::string& name, PropertyHolder* parent, const Property* inheritor);
  // Removes every inheriting property found through `parent` from its own
  // group and forgets the registrations.
  void release_inheritors_of(PropertyHolder* parent);

 private:
  struct Inheritor {
    std::weak_ptr<Property> property;
    UpdaterList updaters;
  };
  using Inheritors = std::vector<Inheritor>;

  bool reaches(const Properties* group) const;
  UpdaterList updaters_for(const std::string& name) const;
  void mark_modified();

  PropertyManager* owner_ = nullptr;
  std::string name_;
  std::map<std::string, std::shared_ptr<Property>> properties_;
  std::vector<std::shared_ptr<Property>> order_;
  std::vector<Properties*> children_;  // search order: the order of inclusion
  std::map<std::string, Properties*> children_by_name_;
  std::vector<Properties*> parents_;
  std::map<std::string, std::map<PropertyHolder*, UpdaterList>> updaters_;
  std::map<std::string, std::map<PropertyHolder*, Inheritors>> inherited_updaters_;
};

}  // namespace corva::properties
