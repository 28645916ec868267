/*
 * Gives program code typed access to the properties of one group, creating those that are missing.
 * The typed getters pass their default as text through typed_text and value_text to
 * get_or_create_property, then parse what comes back. A new property may inherit from the parent
 * holder's group, and updaters are registered along the way so that later changes reach the
 * caller. A holder without a group stores nothing and answers with the defaults.
 */
#include "corva/kite/properties/PropertyHolder.hpp"

#include "corva/kite/properties/Properties.hpp"
#include "corva/kite/properties/Property.hpp"
#include "corva/kite/properties/PropertyManager.hpp"
#include "corva/kite/properties/PropertyValueUpdaterBase.hpp"
#include "corva/kite/properties/PropertyViewHolder.hpp"
#include "corva/kite/properties/property_text.hpp"

namespace corva::properties {

PropertyHolder::PropertyHolder(PropertyManager* manager, const std::string& name) : manager_(manager) {
  if (manager_ == nullptr) {
    return;
  }
  group_ = manager_->find_properties(name);
  if (group_ == nullptr) {
    group_ = manager_->create_properties(name);
  }
  manager_->add_holder(this);
}

// The group is dropped when there is no manager, so a holder with a group also has a manager;
// linked_group_or_create relies on this.
PropertyHolder::PropertyHolder(PropertyManager* manager, PropertyHolder* owner_holder, Properties* group)
    : manager_(manager), group_(manager != nullptr ? group : nullptr), owner_holder_(owner_holder) {
  if (manager_ != nullptr) {
    manager_->add_holder(this);
  }
}

PropertyHolder::~PropertyHolder() {
  if (group_ != nullptr) {
    // A holder with an owner holder registers its updaters under that owner, in the owner's group,
    // so it has none of its own to remove here.
    if (owner_holder_ == nullptr) {
      group_->remove_updaters_of(this);
    }
    group_->release_inheritors_of(this);
  }
  parent_.reset();
  if (manager_ != nullptr) {
    manager_->remove_holder(this);
  }
}

std::string PropertyHolder::name() const { return group_ == nullptr ? std::string() : group_->name(); }

std::string PropertyHolder::value_text(const std::string& name, const std::string& default_text,
                                       const Updater& updater) {
  if (group_ == nullptr) {
    return default_text;
  }
  const std::string value = get_or_create_property(name, default_text, updater)->value();
  // The updater runs at once with the current value, so the caller's target is set without waiting
  // for a change.
  if (updater) {
    updater->update(value);
  }
  record_view(name, "string");
  return value;
}

// Builds the property without adding it to a group. The default becomes its own text, which stays
// hidden while an override supplies the value.
std::shared_ptr<Property> PropertyHolder::make_property(const std::string& name, const std::string& default_text,
                                                        const Updater& updater) {
  auto property = std::make_shared<Property>(name, default_text);
  Properties* parent_group = parent_ ? parent_->properties() : nullptr;
  if (parent_group != nullptr) {
    if (Property* inherited = parent_group->find_property(name)) {
      property->set_override(inherited->shared_from_this(), parent_.get());
      // Registered in the parent's group, because a change of the inherited value is reported
      // there and not in this holder's group.
      parent_group->add_inherited(name, parent_.get(), property, updater);
    }
  }
  return property;
}

// Needs a group, which the callers check. The default counts only when the name is found neither
// in the group nor in its included groups; an existing property keeps its text.
Property* PropertyHolder::get_or_create_property(const std::string& name, const std::string& default_text,
                                                 const Updater& updater) {
  Property* property = group_->find_property(name);
  if (property == nullptr) {
    auto created = make_property(name, default_text, updater);
    group_->add_property(created);
    property = created.get();
  }
  // With an owner holder, the owner's group also gets a property of this name unless a lookup
  // there finds one, and the updater is registered there instead of in this group.
  if (owner_holder_ != nullptr) {
    if (Properties* owner_group = owner_holder_->properties()) {
      if (owner_group->find_property(name) == nullptr) {
        owner_group->add_property(std::make_shared<Property>(name, default_text));
      }
      if (updater) {
        owner_group->add_updater(name, owner_holder_, updater);
      }
    }
  } else if (updater) {
    group_->add_updater(name, this, updater);
  }
  return property;
}

void PropertyHolder::record_view(const std::string& name, const char* type) const {
  if (PropertyViewHolder* views = property_view_holder()) {
    views->set_view(this->name(), name, std::make_shared<PropertyView>(type));
  }
}

std::optional<std::string> PropertyHolder::typed_text(const std::string& name, const std::string& default_text,
                                                      const char* type, const Updater& updater) {
  if (group_ == nullptr) {
    return std::nullopt;
  }
  std::string text = value_text(name, default_text, updater);
  if (type != nullptr) {
    // value_text has already recorded the view as "string", so the specific type has to be
    // recorded after it.
    record_view(name, type);
  }
  return text;
}

int PropertyHolder::get_int(const std::string& name, int default_value, const Updater& updater) {
  // The default makes a round trip as text: 5 is stored as "5" and parsed back. Without a group it
  // is returned directly.
  const auto text = typed_text(name, std::to_string(default_value), "integer", updater);
  return text ? leading_int(*text) : default_value;
}

float PropertyHolder::get_float(const std::string& name, float default_value, const Updater& updater) {
  const auto text = typed_text(name, float_text(default_value), "float", updater);
  return text ? leading_float(*text) : default_value;
}

bool PropertyHolder::get_bool(const std::string& name, bool default_value, const Updater& updater) {
  const auto text = typed_text(name, bool_text(default_value), "bool", updater);
  return text ? is_true_text(*text) : default_value;
}

// Reads the value as a group name and includes that group. The property is marked so that a later
// change of its text swaps the included group.
Properties* PropertyHolder::linked_group(const std::string& name, const std::string& default_text) {
  if (group_ == nullptr) {
    return nullptr;
  }
  const std::string group_name = value_text(name, default_text);
  // Only the group's own property is marked: a property found in an included
  // group belongs to that group's holders.
  if (Property* own = group_->own_property(name)) {
    own->set_links_group();
  }
  return group_->include(group_name);
}

Properties* PropertyHolder::linked_group_or_create(const std::string& name, const std::string& default_text) {
  Properties* linked = linked_group(name, default_text);
  if (linked != nullptr || group_ == nullptr) {
    return linked;
  }
  // Read again because an existing property may name a group other than the default.
  const std::string group_name = value_text(name, default_text);
  // A group that exists but was refused (it would include itself) is not
  // replaced by an empty one.
  if (manager_->find_properties(group_name) != nullptr) {
    return nullptr;
  }
  manager_->create_properties(group_name);
  // The property exists by now, so the default passed here has no effect; the call repeats the
  // inclusion now that the group has been created.
  return linked_group(name, group_name);
}

}  // namespace corva::properties
