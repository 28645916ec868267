#pragma once

#include <memory>
#include <vector>

namespace corva::properties {
class Properties;
}

namespace corva::kite {

// The host of the developer's property window, which lives in the optional
// library "property_wnd" beside the executable. The library is loaded on the
// first operation, once per process; without it every operation quietly does
// nothing.
class PropertyWnd {
 public:
  // Created, not loaded, on first use.
  static PropertyWnd* instance();
  // Detaches and unloads the library and destroys the host.
  static void destroy_instance();

  ~PropertyWnd();
  PropertyWnd(const PropertyWnd&) = delete;
  PropertyWnd& operator=(const PropertyWnd&) = delete;

  // True when the library and its window are there (the first call loads it).
  bool is_available();
  void show();
  void hide();
  bool is_visible() const;
  // Each opens, selects or adds the group together with the group of the same
  // name in the other of the common and the language properties.
  void edit_at(properties::Properties* group, int screen_x, int screen_y);
  void select(properties::Properties* group);
  void add_to_selection(properties::Properties* group);
  void clear_selection();
  // Appends the window's selected groups; false when it has none.
  bool selected_groups(std::vector<properties::Properties*>& groups);

  class Impl;

 private:
  PropertyWnd();
  std::unique_ptr<Impl> impl_;
};

}  // namespace corva::kite
