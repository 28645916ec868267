/*
 * Keeps named property groups in a map and moves them to and from a binary stream: a version, the
 * group count, then each group's name, property count and name/value texts. Changes to the groups
 * set one modified flag, which flush and the destructor consult before writing. Holders and
 * listeners are kept as plain pointers: removing a group unbinds the holders that point at it, and
 * events go out to a snapshot of the listeners.
 */
#include "corva/kite/properties/PropertyManager.hpp"

#include <cstdint>
#include <streambuf>
#include <vector>

#include "corva/AbstractFile.hpp"
#include "corva/io/Failure.hpp"
#include "corva/io/IFStream.hpp"
#include "corva/io/OStringStream.hpp"
#include "corva/kite/properties/Properties.hpp"
#include "corva/kite/properties/Property.hpp"
#include "corva/kite/properties/PropertyHolder.hpp"
#include "corva/kite/properties/PropertyManagerEvents.hpp"
#include "corva/paths.hpp"
#include "platform/replace_file.hpp"

namespace corva::properties {

namespace {

// Passed when a stream is set up, so that a failed transfer throws io::Failure; load and save have
// no other check for one.
constexpr int stream_failures = io::Stream::badbit | io::Stream::failbit | io::Stream::skipbit;
constexpr std::int32_t binary_file_version = 0;

// The order here must match the reads in load. One group with two properties gives 0, 1, the
// group's name, 2, then two name/value pairs.
void write_binary_groups(io::OStream& stream, const PropertyManager::Groups& groups) {
  stream << binary_file_version << static_cast<std::int32_t>(groups.size());
  for (const auto& [name, group] : groups) {
    stream << name << static_cast<std::int32_t>(group->order().size());
    for (const auto& property : group->order()) {
      stream << property->name() << property->value();
    }
  }
}

}  // namespace

// Because the copy is walked, a listener added during an event hears only of later ones.
template <class Event>
void PropertyManager::tell_listeners(Event event) {
  // A listener may remove itself while it is told.
  const std::vector<PropertyManagerEvents*> listeners(listeners_.begin(), listeners_.end());
  for (PropertyManagerEvents* listener : listeners) {
    event(listener);
  }
}

PropertyManager::PropertyManager() = default;

PropertyManager::~PropertyManager() {
  // Holders that outlive the manager read their defaults and touch nothing.
  for (PropertyHolder* holder : holders_) {
    holder->forget_manager();
  }
  if (read_only_ || !modified_ || file_name_.empty()) {
    return;
  }
  try {
    // Virtual dispatch no longer reaches a derived class here, so this writes the binary form. A
    // derived manager with its own format has to call clear_modified before this point.
    PropertyManager::save(file_name_.c_str());
  } catch (...) {
    // A file that cannot be created is not worth a failing destructor.
  }
}

// Does not empty the manager first, as open does; a loaded group replaces one of the same name.
// Groups are stored without on_properties_added.
void PropertyManager::load(const char* path) {
  io::IFStream stream;
  try {
    // Opening reads the stream header too: a file cut inside it is damage,
    // not a file that cannot be opened.
    stream.open(path, file_mode::in, stream_failures);
    std::int32_t version = 0;
    std::int32_t group_count = 0;
    stream >> version >> group_count;
    for (std::int32_t g = 0; g < group_count; ++g) {
      std::string name;
      std::int32_t property_count = 0;
      stream >> name >> property_count;
      auto group = std::make_shared<Properties>(name);
      store_properties(group);
      for (std::int32_t p = 0; p < property_count; ++p) {
        std::string property_name;
        std::string value;
        stream >> property_name >> value;
        group->add_property(std::make_shared<Property>(property_name, value));
      }
    }
  } catch (const io::Failure&) {
    // Tells the two failures apart: a stream that never opened rethrows to the caller, while a
    // failure on an open stream means unreadable content.
    if (!stream.is_open()) throw;
    // A damaged file leaves the manager empty but stays on the disk as it is.
    stream.close();
    remove_all_properties();
  }
}

bool PropertyManager::save(const char* path) {
  create_path_directories(path);
  io::OStringStream stream(stream_failures);
  try {
    // The whole content is built in memory first, so a failure here happens before the file on
    // disk is replaced.
    write_binary_groups(stream, groups_);
  } catch (const io::Failure&) {
    return false;
  }
  return platform::replace_file(path, stream.str());
}

void PropertyManager::open(const std::string& file_name) {
  file_name_ = file_name;
  remove_all_properties();
  load(file_name_.c_str());
  // Removing and storing groups has set the flag. Clearing it also keeps a later flush from
  // writing an emptied manager over a damaged file.
  modified_ = false;
}

void PropertyManager::flush() {
  if (read_only_ || !modified_ || file_name_.empty()) {
    return;
  }
  if (save(file_name_.c_str())) {
    modified_ = false;
  }
}

Properties* PropertyManager::find_properties(const std::string& name) const {
  auto found = groups_.find(name);
  return found == groups_.end() ? nullptr : found->second.get();
}

Properties* PropertyManager::create_properties(const std::string& name) {
  auto group = std::make_shared<Properties>(name);
  add_properties(group);
  return group.get();
}

// Taking the group by value keeps it alive while the previous manager drops its own reference. A
// group already stored here is removed and stored again, which unbinds its holders and cuts its
// links.
void PropertyManager::store_properties(std::shared_ptr<Properties> group) {
  if (PropertyManager* previous = group->owner()) {
    previous->remove_properties(group->name());
  }
  Properties* replaced = find_properties(group->name());
  if (replaced != nullptr && replaced != group.get()) {
    remove_properties(group->name());
  }
  // Must follow the removals above, because remove_properties sets the owner of the group it drops
  // to null.
  group->set_owner(this);
  groups_[group->name()] = std::move(group);
  modified_ = true;
}

void PropertyManager::add_properties(std::shared_ptr<Properties> group) {
  // The raw pointer is taken before the move empties `group`.
  Properties* added = group.get();
  store_properties(std::move(group));
  tell_listeners([added](PropertyManagerEvents* listener) { listener->on_properties_added(added); });
}

void PropertyManager::remove_properties(const std::string& name) {
  auto found = groups_.find(name);
  if (found == groups_.end()) {
    return;
  }
  // This reference keeps the group alive through the erase below. `name` may be the map's own key,
  // as in remove_all_properties, so the erase comes after its other uses.
  const std::shared_ptr<Properties> group = found->second;
  for (PropertyHolder* holder : holders_) {
    if (holder->properties() == group.get()) {
      holder->unbind();
    }
  }
  // Both loops walk copies, since remove_child may change the lists they came from.
  for (Properties* parent : std::vector<Properties*>(group->parents())) {
    parent->remove_child(name);
  }
  for (Properties* child : std::vector<Properties*>(group->children())) {
    group->remove_child(child->name());
  }
  group->set_owner(nullptr);
  groups_.erase(name);
  modified_ = true;
}

void PropertyManager::remove_all_properties() {
  // Starts again from the first entry each time, since removal erases it and would invalidate a
  // running iterator.
  while (!groups_.empty()) {
    remove_properties(groups_.begin()->first);
  }
}

void PropertyManager::add_holder(PropertyHolder* holder) {
  holders_.insert(holder);
  tell_listeners([holder](PropertyManagerEvents* listener) { listener->on_holder_added(holder); });
}

// Has to be called before a holder is destroyed, because remove_properties and the destructor call
// through the stored pointers.
void PropertyManager::remove_holder(PropertyHolder* holder) {
  holders_.erase(holder);
  tell_listeners([holder](PropertyManagerEvents* listener) { listener->on_holder_removed(holder); });
}

void PropertyManager::notify_property_changed(Property& property) {
  tell_listeners([&property](PropertyManagerEvents* listener) { listener->on_property_changed(&property); });
  // Set after the listeners have run, so a flush made by one of them cannot leave the manager
  // unmarked.
  modified_ = true;
}

}  // namespace corva::properties
