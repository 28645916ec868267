#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>

namespace corva::properties {

class Properties;
class Property;
class PropertyHolder;
class PropertyManagerEvents;

// Keeps the property groups of one property file by name, loads them from the
// file and saves them back. The base class's file is a binary object stream;
// the layer's managers replace `load` and `save` by the properties XML.
class PropertyManager {
 public:
  using Groups = std::map<std::string, std::shared_ptr<Properties>>;

  PropertyManager();
  // Saves a modified, writable manager with the binary file; a failure to do
  // so is dropped, never thrown.
  virtual ~PropertyManager();
  PropertyManager(const PropertyManager&) = delete;
  PropertyManager& operator=(const PropertyManager&) = delete;

  // Fills the manager from the file. A file that cannot be opened throws the
  // stream's failure; a file that cannot be read completely leaves the manager
  // empty and stays on disk as it is.
  virtual void load(const char* path);
  // Writes the file through a temporary that replaces it only when complete;
  // answers whether the file now holds the groups. A file that cannot be
  // created throws the stream's failure.
  virtual bool save(const char* path);

  // Empties the manager, loads the file and leaves the manager unmodified.
  void open(const std::string& file_name);
  // Saves a modified, writable manager that has a file; it stays modified when
  // the save fails, so a later flush tries again.
  void flush();
  void set_read_only() { read_only_ = true; }
  bool is_read_only() const { return read_only_; }
  bool is_modified() const { return modified_; }
  void mark_modified() { modified_ = true; }
  const std::string& file_name() const { return file_name_; }

  Properties* find_properties(const std::string& name) const;
  Properties* create_properties(const std::string& name);
  // Takes the group from the manager that had it; a group of the same name
  // that was here is removed first (its holders become unbound).
  void add_properties(std::shared_ptr<Properties> group);
  void remove_properties(const std::string& name);
  const Groups& groups() const { return groups_; }

  void add_holder(PropertyHolder* holder);
  void remove_holder(PropertyHolder* holder);
  const std::set<PropertyHolder*>& holders() const { return holders_; }

  void add_listener(PropertyManagerEvents* listener) { listeners_.insert(listener); }
  void remove_listener(PropertyManagerEvents* listener) { listeners_.erase(listener); }
  void notify_property_changed(Property& property);

 protected:
  // For a derived manager that has saved (or given up saving) in its own format.
  void clear_modified() { modified_ = false; }

 private:
  // Stores the group under its name without telling the listeners.
  void store_properties(std::shared_ptr<Properties> group);
  void remove_all_properties();
  template <class Event>
  void tell_listeners(Event event);

  Groups groups_;
  bool modified_ = false;
  bool read_only_ = false;
  std::string file_name_;
  std::set<PropertyManagerEvents*> listeners_;
  std::set<PropertyHolder*> holders_;
};

}  // namespace corva::properties
