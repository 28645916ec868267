/*
 * Stores a group's properties and carries their changes to whoever depends on them. Properties sit
 * in a map for lookup and in order_ for listing, and both must change together. Inclusion is
 * likewise recorded on both sides, in the child's parents_ and in this group's children_ and
 * children_by_name_; lookups go down through the children, changes go up through the parents.
 * Updaters are kept by property name and then by holder, so that a holder's registrations can be
 * withdrawn when it goes away.
 */
#include "corva/kite/properties/Properties.hpp"

#include <algorithm>
#include <set>

#include "corva/kite/properties/Property.hpp"
#include "corva/kite/properties/PropertyManager.hpp"
#include "corva/kite/properties/PropertyValueUpdaterBase.hpp"

namespace corva::properties {

namespace {

template <class T>
void erase_first(std::vector<T>& items, const T& item) {
  auto found = std::find(items.begin(), items.end(), item);
  if (found != items.end()) {
    items.erase(found);
  }
}

// Drops the map entry of `key` once nothing is left under it.
template <class Map>
void erase_if_empty(Map& map, const typename Map::key_type& key) {
  auto found = map.find(key);
  if (found != map.end() && found->second.empty()) {
    map.erase(found);
  }
}

}  // namespace

Properties::Properties(std::string name) : name_(std::move(name)) {}

Property* Properties::own_property(const std::string& name) const {
  auto found = properties_.find(name);
  return found == properties_.end() ? nullptr : found->second.get();
}

Property* Properties::find_property(const std::string& name) const {
  if (Property* own = own_property(name)) {
    return own;
  }
  // The recursion ends because include refuses cycles. The first child that yields a match wins,
  // so the order of inclusion decides between equal names.
  for (const Properties* child : children_) {
    if (Property* found = child->find_property(name)) {
      return found;
    }
  }
  return nullptr;
}

// Adds the property under its name or replaces the one already there. Updaters are registered by
// name, not by property, so they stay in place and serve the replacement.
void Properties::add_property(const std::shared_ptr<Property>& property) {
  auto& slot = properties_[property->name()];
  if (slot) {
    // A replaced property must not be listed (and written) twice.
    erase_first(order_, slot);
    slot->set_group(nullptr);
  }
  slot = property;
  property->set_group(this);
  order_.push_back(property);
  mark_modified();
}

void Properties::remove_property(const std::string& name) {
  auto found = properties_.find(name);
  if (found == properties_.end()) {
    return;
  }
  // This copy keeps the property alive past both erasures. The caller's name may be the property's
  // own string, which is still needed for the updaters below.
  std::shared_ptr<Property> property = found->second;
  erase_first(order_, property);
  properties_.erase(found);
  property->set_group(nullptr);
  updaters_.erase(name);
  mark_modified();
}

// Walks the included groups with an explicit stack and also answers true for the group itself. The
// seen set keeps a group included along two paths from being expanded twice.
bool Properties::reaches(const Properties* group) const {
  std::vector<const Properties*> pending{this};
  std::set<const Properties*> seen;
  while (!pending.empty()) {
    const Properties* current = pending.back();
    pending.pop_back();
    if (current == group) {
      return true;
    }
    if (seen.insert(current).second) {
      pending.insert(pending.end(), current->children_.begin(), current->children_.end());
    }
  }
  return false;
}

// Links the child on both sides, and a repeated call returns the child already linked. If A
// includes B, then B asking for A gets null, because A reaches B; two groups including the same
// third one are accepted.
Properties* Properties::include(const std::string& name) {
  auto known = children_by_name_.find(name);
  if (known != children_by_name_.end()) {
    return known->second;
  }
  Properties* child = owner_ == nullptr ? nullptr : owner_->find_properties(name);
  // A group that already includes this one would make lookups and change
  // propagation run in a circle.
  if (child == nullptr || child->reaches(this)) {
    return nullptr;
  }
  children_.push_back(child);
  children_by_name_[name] = child;
  child->parents_.push_back(this);
  return child;
}

// Undoes both sides of include. The child itself stays with its manager; only the link is cut.
Properties* Properties::remove_child(const std::string& name) {
  auto found = children_by_name_.find(name);
  if (found == children_by_name_.end()) {
    return nullptr;
  }
  Properties* child = found->second;
  children_by_name_.erase(found);
  erase_first(children_, child);
  erase_first(child->parents_, this);
  return child;
}

UpdaterList Properties::updaters_for(const std::string& name) const {
  UpdaterList all;
  if (auto found = updaters_.find(name); found != updaters_.end()) {
    for (const auto& [holder, updaters] : found->second) {
      all.insert(all.end(), updaters.begin(), updaters.end());
    }
  }
  // Properties that inherit from this group live in other groups, so their updaters are collected
  // here for a change to reach them.
  if (auto found = inherited_updaters_.find(name); found != inherited_updaters_.end()) {
    for (const auto& [holder, inheritors] : found->second) {
      for (const Inheritor& inheritor : inheritors) {
        all.insert(all.end(), inheritor.updaters.begin(), inheritor.updaters.end());
      }
    }
  }
  return all;
}

// Reports a change in a fixed order: updaters first, then the exchange of a linked group, then the
// including groups, then the manager. The property must already hold its new value, since it is
// read here, while old_value names the linked group to drop.
void Properties::on_property_changed(Property& property, const std::string& old_value) {
  const std::string value = property.value();
  // Updaters may register or drop updaters of their own: call a copy.
  for (const auto& updater : updaters_for(property.name())) {
    updater->update(value);
  }
  if (property.links_group()) {
    remove_child(old_value);
    if (Properties* child = include(value)) {
      // The holders of this group now see the new child's values.
      const auto child_properties = child->order_;
      // Each report starts in the child and climbs through its parents_, which include has just
      // extended by this group; that is how the updaters here are called. The current value
      // doubles as the old one because the child's property did not change.
      for (const auto& child_property : child_properties) {
        child->on_property_changed(*child_property, child_property->value());
      }
    }
  }
  // Handling the change can include or remove groups and so alter parents_, hence the loop over a
  // copy.
  const auto parents = parents_;
  for (Properties* parent : parents) {
    parent->on_property_changed(property, old_value);
  }
  // Each group on the way up runs this too, so a change in a group with one parent is reported
  // twice, once by each group's owner.
  if (owner_ != nullptr) {
    owner_->notify_property_changed(property);
  }
}

void Properties::add_updater(const std::string& name, PropertyHolder* holder,
                             std::shared_ptr<PropertyValueUpdaterBase> updater) {
  updaters_[name][holder].push_back(std::move(updater));
}

void Properties::remove_updaters_of(PropertyHolder* holder) {
  for (auto it = updaters_.begin(); it != updaters_.end();) {
    it->second.erase(holder);
    // A name with no holder left is dropped as well; erase returns the next valid position, so the
    // iterator is never advanced from a removed entry.
    it = it->second.empty() ? updaters_.erase(it) : std::next(it);
  }
}

void Properties::add_inherited(const std::string& name, PropertyHolder* parent,
                               const std::shared_ptr<Property>& inheritor,
                               std::shared_ptr<PropertyValueUpdaterBase> updater) {
  Inheritors& inheritors = inherited_updaters_[name][parent];
  auto entry = std::find_if(inheritors.begin(), inheritors.end(),
                            [&](const Inheritor& known) { return known.property.lock() == inheritor; });
  if (entry == inheritors.end()) {
    entry = inheritors.insert(inheritors.end(), Inheritor{inheritor, {}});
  }
  // An inheritor without an updater still keeps its entry, because release_inheritors_of finds the
  // properties to remove through these entries.
  if (updater) {
    entry->updaters.push_back(std::move(updater));
  }
}

void Properties::drop_inherited(const std::string& name, PropertyHolder* parent, const Property* inheritor) {
  auto by_name = inherited_updaters_.find(name);
  if (by_name == inherited_updaters_.end()) {
    return;
  }
  auto by_parent = by_name->second.find(parent);
  if (by_parent == by_name->second.end()) {
    return;
  }
  // Entries whose property no longer exists are swept out along with the one asked for.
  std::erase_if(by_parent->second, [&](const Inheritor& known) {
    auto property = known.property.lock();
    return !property || property.get() == inheritor;
  });
  // The inner map goes first: only after its last parent is erased can the entry for the name be
  // empty.
  erase_if_empty(by_name->second, parent);
  erase_if_empty(inherited_updaters_, name);
}

// Called when the parent holder goes away. Properties that still take their value through it lose
// the override and leave their group, so that a later request can create them afresh.
void Properties::release_inheritors_of(PropertyHolder* parent) {
  for (auto by_name = inherited_updaters_.begin(); by_name != inherited_updaters_.end();) {
    auto by_parent = by_name->second.find(parent);
    if (by_parent != by_name->second.end()) {
      // The list is moved out and its entry erased before any group is changed, so the loop runs
      // over data that nothing else can alter.
      const Inheritors inheritors = std::move(by_parent->second);
      by_name->second.erase(by_parent);
      for (const Inheritor& inheritor : inheritors) {
        std::shared_ptr<Property> property = inheritor.property.lock();
        // A property that has since got its own value, or an override through another holder, is
        // left alone.
        if (!property || property->override_holder() != parent) {
          continue;
        }
        property->clear_override();
        Properties* group = property->group();
        // Removal goes by name, so this makes sure that the name still stands for this very
        // property and not for a replacement.
        if (group != nullptr && group->own_property(property->name()) == property.get()) {
          group->remove_property(property->name());
        }
      }
    }
    by_name = by_name->second.empty() ? inherited_updaters_.erase(by_name) : std::next(by_name);
  }
}

void Properties::mark_modified() {
  if (owner_ != nullptr) {
    owner_->mark_modified();
  }
}

}  // namespace corva::properties
