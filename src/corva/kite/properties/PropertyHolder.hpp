#pragma once

#include <memory>
#include <optional>
#include <string>

namespace corva::properties {

class Property;
class Properties;
class PropertyManager;
class PropertyValueUpdaterBase;

// Binds an object to one property group of a manager; the object reads its
// tunable values through it, with a default for each, and may register an
// updater that receives every later change of the value.
class PropertyHolder {
 public:
  using Updater = std::shared_ptr<PropertyValueUpdaterBase>;

  // Binds to the manager's group of that name, creating an empty one when
  // there is none. A holder without manager stays unbound.
  PropertyHolder(PropertyManager* manager, const std::string& name);
  // Binds to `group`, which `owner_holder` reached through a group-naming
  // property; the updaters go to the owner's group.
  PropertyHolder(PropertyManager* manager, PropertyHolder* owner_holder, Properties* group);
  virtual ~PropertyHolder();
  PropertyHolder(const PropertyHolder&) = delete;
  PropertyHolder& operator=(const PropertyHolder&) = delete;

  // The property's value, created with the default text when missing; the
  // updater, when given, is called with it at once and on every change.
  virtual std::string value_text(const std::string& name, const std::string& default_text,
                                 const Updater& updater = {});
  int get_int(const std::string& name, int default_value, const Updater& updater = {});
  float get_float(const std::string& name, float default_value, const Updater& updater = {});
  bool get_bool(const std::string& name, bool default_value, const Updater& updater = {});

  // Includes the group named by the property's value in the holder's group.
  Properties* linked_group(const std::string& name, const std::string& default_text);
  // The same, creating the named group first when the manager lacks it.
  Properties* linked_group_or_create(const std::string& name, const std::string& default_text);

  // The group's name; empty while unbound.
  std::string name() const;
  Properties* properties() const { return group_; }
  PropertyManager* manager() const { return manager_; }
  // Called by the manager when it removes the holder's group.
  void unbind() { group_ = nullptr; }
  // Called by a manager that goes away before its holders.
  void forget_manager() {
    manager_ = nullptr;
    group_ = nullptr;
  }

 protected:
  void set_parent_holder(std::shared_ptr<PropertyHolder> parent) { parent_ = std::move(parent); }
  // The text behind a typed read, with the type recorded for the property
  // window (nothing beyond "string" for a null type); nothing while unbound.
  std::optional<std::string> typed_text(const std::string& name, const std::string& default_text, const char* type,
                                        const Updater& updater);

 private:
  void record_view(const std::string& name, const char* type) const;
  Property* get_or_create_property(const std::string& name, const std::string& default_text, const Updater& updater);
  std::shared_ptr<Property> make_property(const std::string& name, const std::string& default_text,
                                          const Updater& updater);

  PropertyManager* manager_;
  std::shared_ptr<PropertyHolder> parent_;
  Properties* group_ = nullptr;
  PropertyHolder* owner_holder_ = nullptr;
};

}  // namespace corva::properties
