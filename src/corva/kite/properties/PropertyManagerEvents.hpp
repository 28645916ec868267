#pragma once

namespace corva::properties {

class Properties;
class Property;
class PropertyHolder;

// What a property manager tells its listeners; every event is empty here.
class PropertyManagerEvents {
 public:
  virtual ~PropertyManagerEvents() = default;
  virtual void on_properties_added(Properties* /*group*/) {}
  virtual void on_property_changed(Property* /*property*/) {}
  virtual void on_holder_added(PropertyHolder* /*holder*/) {}
  virtual void on_holder_removed(PropertyHolder* /*holder*/) {}
};

}  // namespace corva::properties
