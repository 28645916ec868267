/*
 * Forwards show, hide, edit and selection requests to a property window implemented in a library
 * that is loaded at run time. Each request asks Impl for the window, which loads the library the
 * first time, and does nothing when the answer is null. Impl is also the callback object handed to
 * the library, so the window reads the property model through it, while the managers' events
 * travel back through its library pointer. Teardown has to detach that callback before the library
 * is unloaded.
 */
#include "corva/kite/PropertyWnd.hpp"

#include "corva/kite/KitePropertyManager.hpp"
#include "corva/kite/PropertyManagerRegistry.hpp"
#include "corva/kite/PropertyWndCallback.hpp"
#include "corva/kite/properties/Properties.hpp"
#include "platform/shared_library.hpp"

namespace corva::kite {

class PropertyWnd::Impl : public PropertyWndCallback {
 public:
  ~Impl() override;
  // At most one attempt per process.
  void load_library();
  // The library's window anew, or null when the library, its entry or the window is missing.
  prop_wnd::PropertyWndInterface* window();

  platform::LibraryHandle module = nullptr;
  prop_wnd::PropertyWndEntry entry = nullptr;
  // Set by the attempt itself, whether or not it succeeds, so this object does not repeat a failed
  // load.
  bool loaded = false;
  bool visible = false;
};

namespace {

std::unique_ptr<PropertyWnd>& process_host() {
  static std::unique_ptr<PropertyWnd> host;
  return host;
}

// The group with its namesake in the other of the common and language managers.
prop_wnd::GroupList with_other_manager_group(properties::Properties* group) {
  // The given group comes first and must not be null. A group owned by the common manager is
  // paired from the language manager, a group of another owner from the common one.
  prop_wnd::GroupList list{group};
  KitePropertyManager* common = common_property_manager();
  KitePropertyManager* other = group->owner() == common ? lang_property_manager() : common;
  if (other == nullptr) return list;
  if (properties::Properties* namesake = other->find_properties(group->name())) {
    if (namesake != group) list.push_back(namesake);
  }
  return list;
}

}  // namespace

PropertyWnd::Impl::~Impl() {
  if (!loaded) return;
  // Manager events can still arrive until the base destructor unsubscribes, which is after the
  // unload, so the forwarding pointer is cleared first.
  prop_wnd::PropertyWndInterface* attached = library;
  library = nullptr;
  if (attached != nullptr) attached->set_callback(nullptr);
  platform::free_library(module);
}

void PropertyWnd::Impl::load_library() {
  if (loaded) return;
  loaded = true;
  module = platform::load_library_beside_executable("property_wnd");
  if (module == nullptr) return;
  entry = reinterpret_cast<prop_wnd::PropertyWndEntry>(platform::library_symbol(module, "property_wnd_interface"));
  if (entry == nullptr) return;
  prop_wnd::PropertyWndInterface* made = entry();
  if (made != nullptr) made->set_callback(this);
  library = made;
}

prop_wnd::PropertyWndInterface* PropertyWnd::Impl::window() {
  load_library();
  return entry != nullptr ? entry() : nullptr;
}

PropertyWnd::PropertyWnd() : impl_(std::make_unique<Impl>()) {}

// Defined here, where Impl is a complete type, as unique_ptr needs to delete it.
PropertyWnd::~PropertyWnd() = default;

PropertyWnd* PropertyWnd::instance() {
  auto& host = process_host();
  if (host == nullptr) host.reset(new PropertyWnd());
  return host.get();
}

void PropertyWnd::destroy_instance() { process_host().reset(); }

bool PropertyWnd::is_available() { return impl_->window() != nullptr; }

void PropertyWnd::show() {
  prop_wnd::PropertyWndInterface* window = impl_->window();
  if (window == nullptr) return;
  impl_->visible = true;
  // The model is collected before the window opens, so that the window finds the current groups.
  impl_->rebuild();
  window->show();
}

void PropertyWnd::hide() {
  prop_wnd::PropertyWndInterface* window = impl_->window();
  if (window == nullptr) return;
  impl_->visible = false;
  window->hide();
}

bool PropertyWnd::is_visible() const { return impl_->visible; }

void PropertyWnd::edit_at(properties::Properties* group, int screen_x, int screen_y) {
  if (prop_wnd::PropertyWndInterface* window = impl_->window()) {
    window->edit_groups_at(with_other_manager_group(group), screen_x, screen_y);
  }
}

void PropertyWnd::select(properties::Properties* group) {
  if (prop_wnd::PropertyWndInterface* window = impl_->window()) window->select_groups(with_other_manager_group(group));
}

void PropertyWnd::add_to_selection(properties::Properties* group) {
  if (prop_wnd::PropertyWndInterface* window = impl_->window()) {
    window->add_to_selection(with_other_manager_group(group));
  }
}

void PropertyWnd::clear_selection() {
  if (prop_wnd::PropertyWndInterface* window = impl_->window()) window->clear_selection();
}

bool PropertyWnd::selected_groups(std::vector<properties::Properties*>& groups) {
  prop_wnd::PropertyWndInterface* window = impl_->window();
  const prop_wnd::GroupList* answer = window != nullptr ? window->selected_groups() : nullptr;
  if (answer == nullptr || answer->empty()) return false;
  // Appends to what the caller already has; on a false result the caller's vector is left as it
  // was.
  groups.insert(groups.end(), answer->begin(), answer->end());
  return true;
}

}  // namespace corva::kite
