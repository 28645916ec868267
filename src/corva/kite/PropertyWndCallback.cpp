/*
 * Gives the property window a flat list of the registered managers' groups and a count of live
 * holders per group, and applies the window's edits, copies and removals to the managers.
 * rebuild() fills both containers from scratch and subscribes to the managers; after that the
 * events keep them up to date and are passed on while a library window is attached. The containers
 * hold plain pointers to groups that the managers own, so an entry has to go before its group
 * does.
 */
#include "corva/kite/PropertyWndCallback.hpp"

#include <algorithm>

#include "corva/kite/KitePropertyHolder.hpp"
#include "corva/kite/KitePropertyManager.hpp"
#include "corva/kite/PropertyManagerRegistry.hpp"
#include "corva/kite/ValueSelecterRegistry.hpp"
#include "corva/kite/config_keys.hpp"
#include "corva/kite/properties/Properties.hpp"
#include "corva/kite/properties/Property.hpp"
#include "corva/kite/properties/PropertyViewHolder.hpp"
#include "corva/kite/properties/PropertyWndStyleHolder.hpp"

namespace corva::kite {

namespace {

// Visits in the order of the ids, since the registry keeps a std::map, so the common manager comes
// before the language one. Without a published registry nothing is visited.
template <class Visit>
void for_each_manager(Visit visit) {
  if (PropertyManagerRegistry* registry = property_manager_registry()) {
    for (const auto& [id, manager] : registry->managers()) visit(id, *manager);
  }
}

// The slash check keeps mere prefixes out: for the holder "menu", "menu" and "menu/ok" match but
// "menubar" does not.
bool names_holder_or_sub_holder(const std::string& group_name, const std::string& holder_name) {
  return group_name == holder_name ||
         (group_name.size() > holder_name.size() && group_name.starts_with(holder_name) &&
          group_name[holder_name.size()] == '/');
}

// The registry id of the manager, or empty when the registry has none such.
std::string id_of(const properties::PropertyManager* manager) {
  std::string found;
  for_each_manager([&](const std::string& id, KitePropertyManager& each) {
    if (&each == manager) found = id;
  });
  return found;
}

}  // namespace

PropertyWndCallback::~PropertyWndCallback() {
  for_each_manager([this](const std::string&, KitePropertyManager& manager) { manager.remove_listener(this); });
}

int PropertyWndCallback::group_count() { return static_cast<int>(groups.size()); }

properties::Properties* PropertyWndCallback::group_at(int index) {
  return index >= 0 && index < group_count() ? groups[static_cast<std::size_t>(index)] : nullptr;
}

bool PropertyWndCallback::group_in_use(properties::Properties* group) { return group_holder_counts.contains(group); }

bool PropertyWndCallback::save_window_position() { return config_keys::app_save_window_pos.value(); }

std::shared_ptr<properties::PropertyValueSelecter> PropertyWndCallback::value_selecter(
    const std::string& holder_name, const std::string& property_name) {
  ValueSelecterRegistry* registry = value_selecter_registry();
  return registry != nullptr ? registry->find(holder_name, property_name) : nullptr;
}

properties::PropertyView* PropertyWndCallback::property_view(const std::string& holder_name,
                                                             const std::string& property_name) {
  return properties::find_property_view(holder_name, property_name);
}

properties::PropertyWndStyle* PropertyWndCallback::holder_style(const std::string& holder_name) {
  return properties::find_holder_style(holder_name);
}

properties::PropertyWndStyle* PropertyWndCallback::property_style(const std::string& holder_name,
                                                                  const std::string& property_name) {
  return properties::find_property_style(holder_name, property_name);
}

void PropertyWndCallback::set_property_value(properties::Property* property, const std::string& text) {
  property->set_value(text);
}

void PropertyWndCallback::copy_holder(const std::string& source_name, const std::string& target_name) {
  // Gathered before any copying: a new target group may be announced through
  // on_properties_added(), which appends to groups and would invalidate an iteration over it.
  std::vector<properties::Properties*> sources;
  for (properties::Properties* group : groups) {
    if (names_holder_or_sub_holder(group->name(), source_name)) sources.push_back(group);
  }
  const properties::PropertyManager* language = lang_property_manager();
  auto target = std::find_if(groups.begin(), groups.end(), [&](properties::Properties* group) {
    return group->name().starts_with(target_name) && group->owner() != nullptr && group->owner() != language;
  });
  if (target == groups.end()) return;
  const std::string target_id = id_of((*target)->owner());
  for (properties::Properties* source : sources) {
    const bool in_language = language != nullptr && source->owner() == language;
    // Only the leading holder name is exchanged: copying "menu" to "shop" turns "menu/ok" into
    // "shop/ok". Language groups stay in the language manager, the others go to the manager found
    // for the target.
    KitePropertyHolder copy(target_name + source->name().substr(source_name.size()),
                            in_language ? std::string(lang_property_manager_id) : target_id);
    // Copied from a snapshot: the copy may add properties to the very group it reads.
    const auto properties = source->order();
    for (const auto& property : properties) {
      properties::Properties* copy_group = copy.properties();
      if (properties::Property* existing = copy_group != nullptr ? copy_group->find_property(property->name()) : nullptr) {
        // An existing target property is overwritten; one that the source lacks keeps its value.
        existing->set_value(property->value());
      } else {
        copy.value_text(property->name(), property->value());
      }
    }
  }
}

void PropertyWndCallback::remove_holder(const std::string& name) {
  // Matches the exact name only, so the entry "menu/ok" survives the removal of "menu". The list
  // is cleaned first because the comparison reads the groups' names, which needs them alive.
  std::erase_if(groups, [&name](properties::Properties* group) { return group->name() == name; });
  for_each_manager([&name](const std::string&, KitePropertyManager& manager) { manager.remove_properties(name); });
}

const std::vector<std::string>& PropertyWndCallback::value_list(const std::string&) {
  // The answer is an empty list for every property; it is a member so that the returned reference
  // outlives the call.
  value_list_answer.clear();
  return value_list_answer;
}

void PropertyWndCallback::value_chosen(const std::string&, const std::string&) {}

void PropertyWndCallback::save_all() {
  for_each_manager([](const std::string&, KitePropertyManager& manager) { manager.flush(); });
}

void PropertyWndCallback::rebuild() {
  // Starting from empty keeps a repeated rebuild from listing groups twice or adding to old
  // counts. A manager loaded later is heard only after the next rebuild.
  groups.clear();
  group_holder_counts.clear();
  for_each_manager([this](const std::string&, KitePropertyManager& manager) {
    for (const auto& [name, group] : manager.groups()) groups.push_back(group.get());
    for (properties::PropertyHolder* holder : manager.holders()) ++group_holder_counts[holder->properties()];
    manager.add_listener(this);
  });
}

void PropertyWndCallback::on_properties_added(properties::Properties* group) {
  // Listed before the window is told, so group_count() and group_at() already include the group if
  // the window asks at once.
  groups.push_back(group);
  if (library != nullptr) library->group_added(group);
}

void PropertyWndCallback::on_property_changed(properties::Property* property) {
  if (library != nullptr) library->property_changed(property);
}

void PropertyWndCallback::on_holder_added(properties::PropertyHolder* holder) {
  ++group_holder_counts[holder->properties()];
  if (library != nullptr) library->holder_bound(holder);
}

void PropertyWndCallback::on_holder_removed(properties::PropertyHolder* holder) {
  auto count = group_holder_counts.find(holder->properties());
  if (count == group_holder_counts.end()) return;
  // With two holders on a group the first removal leaves 1 and the second erases the entry, which
  // makes group_in_use() false.
  if (--count->second == 0) group_holder_counts.erase(count);
  if (library != nullptr) library->holder_destroyed(holder);
}

}  // namespace corva::kite
