#pragma once

#include <map>
#include <string>
#include <vector>

#include "corva/kite/prop_wnd/PropertyWndInterface.hpp"
#include "corva/kite/properties/PropertyManagerEvents.hpp"

namespace corva::kite {

// What the property window library reads and changes of the property model:
// every group of the registered managers with the number of live holders
// bound to each, kept current from the managers' events, which are also
// forwarded to the library's window.
class PropertyWndCallback : public prop_wnd::PropertyWndCallback, public properties::PropertyManagerEvents {
 public:
  PropertyWndCallback() = default;
  // Stops listening to every manager of the registry.
  ~PropertyWndCallback() override;

  int group_count() override;
  properties::Properties* group_at(int index) override;
  bool group_in_use(properties::Properties* group) override;
  bool save_window_position() override;
  std::shared_ptr<properties::PropertyValueSelecter> value_selecter(const std::string& holder_name,
                                                                    const std::string& property_name) override;
  properties::PropertyView* property_view(const std::string& holder_name, const std::string& property_name) override;
  properties::PropertyWndStyle* holder_style(const std::string& holder_name) override;
  properties::PropertyWndStyle* property_style(const std::string& holder_name,
                                               const std::string& property_name) override;
  void set_property_value(properties::Property* property, const std::string& text) override;
  // Copies the holder's group and its sub-holders' groups ("source/...") to
  // the target name, in the manager of the first group outside the language
  // properties whose name begins with the target name; nothing without one.
  void copy_holder(const std::string& source_name, const std::string& target_name) override;
  void remove_holder(const std::string& name) override;
  const std::vector<std::string>& value_list(const std::string& property_name) override;
  void value_chosen(const std::string& name, const std::string& text) override;
  void save_all() override;
  // Collects every group and holder of the registry anew and listens to its managers.
  void rebuild() override;

  void on_properties_added(properties::Properties* group) override;
  void on_property_changed(properties::Property* property) override;
  void on_holder_added(properties::PropertyHolder* holder) override;
  void on_holder_removed(properties::PropertyHolder* holder) override;

  prop_wnd::PropertyWndInterface* library = nullptr;
  std::vector<properties::Properties*> groups;
  std::map<properties::Properties*, int> group_holder_counts;
  std::vector<std::string> value_list_answer;
};

}  // namespace corva::kite
