/*
 * Stores views in a two-level map, holder name first and property name second, and offers lookups
 * through one global instance that stays null until it is created.
 */
#include "corva/kite/properties/PropertyViewHolder.hpp"

namespace corva::properties {

namespace {
std::unique_ptr<PropertyViewHolder> global_views;
}

// Replaces an earlier view of the same property, so a pointer from find_view may dangle
// afterwards.
void PropertyViewHolder::set_view(const std::string& holder_name, const std::string& property_name,
                                  std::shared_ptr<PropertyView> view) {
  views_[holder_name][property_name] = std::move(view);
}

PropertyView* PropertyViewHolder::find_view(const std::string& holder_name, const std::string& property_name) const {
  auto holder = views_.find(holder_name);
  if (holder == views_.end()) {
    return nullptr;
  }
  auto view = holder->second.find(property_name);
  return view == holder->second.end() ? nullptr : view->second.get();
}

// Views recorded in a previous instance are dropped with it.
void create_property_view_holder() { global_views = std::make_unique<PropertyViewHolder>(); }

PropertyViewHolder* property_view_holder() { return global_views.get(); }

PropertyView* find_property_view(const std::string& holder_name, const std::string& property_name) {
  return global_views ? global_views->find_view(holder_name, property_name) : nullptr;
}

}  // namespace corva::properties
