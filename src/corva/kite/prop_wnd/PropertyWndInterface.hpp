#pragma once

#include <memory>
#include <string>
#include <vector>

// The two sides of the optional property-window library: what the library
// asks of the program (PropertyWndCallback) and the window it gives back
// (PropertyWndInterface). Both cross the library boundary, so the order of
// their operations is fixed; append, never reorder. The library exports
// "property_wnd_interface" with the signature of PropertyWndEntry.
namespace corva::properties {
class Properties;
class Property;
class PropertyHolder;
class PropertyValueSelecter;
class PropertyView;
class PropertyWndStyle;
}  // namespace corva::properties

namespace corva::prop_wnd {

using GroupList = std::vector<properties::Properties*>;

class PropertyWndCallback {
 public:
  virtual ~PropertyWndCallback() = default;
  virtual int group_count() = 0;
  virtual properties::Properties* group_at(int index) = 0;
  virtual bool group_in_use(properties::Properties* group) = 0;
  virtual bool save_window_position() = 0;
  virtual std::shared_ptr<properties::PropertyValueSelecter> value_selecter(const std::string& holder_name,
                                                                            const std::string& property_name) = 0;
  virtual properties::PropertyView* property_view(const std::string& holder_name, const std::string& property_name) = 0;
  virtual properties::PropertyWndStyle* holder_style(const std::string& holder_name) = 0;
  virtual properties::PropertyWndStyle* property_style(const std::string& holder_name,
                                                       const std::string& property_name) = 0;
  virtual void set_property_value(properties::Property* property, const std::string& text) = 0;
  virtual void copy_holder(const std::string& source_name, const std::string& target_name) = 0;
  virtual void remove_holder(const std::string& name) = 0;
  virtual const std::vector<std::string>& value_list(const std::string& property_name) = 0;
  virtual void value_chosen(const std::string& name, const std::string& text) = 0;
  virtual void save_all() = 0;
  virtual void rebuild() = 0;
};

class PropertyWndInterface {
 public:
  virtual ~PropertyWndInterface() = default;
  // Null detaches the callback.
  virtual void set_callback(PropertyWndCallback* callback) = 0;
  virtual void edit_groups_at(const GroupList& groups, int screen_x, int screen_y) = 0;
  // Null or a list the window keeps.
  virtual const GroupList* selected_groups() = 0;
  virtual void select_groups(const GroupList& groups) = 0;
  virtual void add_to_selection(const GroupList& groups) = 0;
  virtual void clear_selection() = 0;
  virtual void show() = 0;
  virtual void hide() = 0;
  virtual void property_changed(properties::Property* property) = 0;
  virtual void group_added(properties::Properties* group) = 0;
  virtual void holder_bound(properties::PropertyHolder* holder) = 0;
  virtual void holder_destroyed(properties::PropertyHolder* holder) = 0;
};

using PropertyWndEntry = PropertyWndInterface* (*)();

}  // namespace corva::prop_wnd
