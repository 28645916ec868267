/*
 * Presents one building's settings, read from its node in the buildings document. The constructor
 * binds each property to a field through an updater, and the accessors return those fields. Since
 * updaters write to the fields, a value may differ between two calls, and the item list may be
 * replaced as a whole. The property holder must therefore stay alive as long as the fields are to
 * follow the document.
 */
#include "core/BuildingDescriptor.hpp"

#include <algorithm>
#include <memory>
#include <vector>

#include "core/game_data_documents.hpp"
#include "core/id_list.hpp"
#include "corva/Exception.hpp"
#include "corva/kite/KitePropertyHolder.hpp"
#include "corva/kite/properties/PropertyValueUpdater.hpp"
#include "corva/kite/properties/ValueUpdater.hpp"

namespace corva::tidewell::core {

using properties::make_property_value_updater;
using properties::make_value_updater;

// Updaters keep pointers to these fields and to the object itself, so it must stay at one address;
// the descriptor ensures this by holding it through a unique_ptr.
class BuildingDescriptor::Impl {
 public:
  Impl(logic::BuildingKind kind, const std::string& node_path);

  // Replaces the whole list, so references obtained from item_id and earlier indexes do not
  // survive a change of the property.
  void set_items(const std::string& text) { items = split_id_list(text); }

  logic::BuildingKind kind;
  std::string path;
  std::string id;
  std::string animation_file;
  std::string obstacle_file;
  math::Vector2<int> umbrella_offset;
  math::Vector2<int> goodbye_offset;
  // The starting values here and below match the defaults passed when binding, so keep both in
  // step when changing one.
  int n_animations = 1;
  float item_price_k = 1.0f;
  bool mirrored = false;
  math::Vector2<int> minigame_offset;
  math::Vector2<int> user_navigator_offset;
  std::vector<std::string> items;
  // Last, so that it goes (and with it the updaters) before the values they write.
  std::shared_ptr<kite::KitePropertyHolder> holder;
};

// The bindings are made in the body, after every field is constructed, because an updater may
// write only to a field that already exists.
BuildingDescriptor::Impl::Impl(logic::BuildingKind kind_, const std::string& node_path)
    : kind(kind_), path(node_path), holder(std::make_shared<kite::KitePropertyHolder>(node_path, std::string(buildings_document_id))) {
  holder->value_text("id", "", make_value_updater(&id));
  holder->value_text("animation_file", "", make_value_updater(&animation_file));
  holder->value_text("obstacle_file", "", make_value_updater(&obstacle_file));
  // The list needs splitting before it is stored, so this property goes through a callback and not
  // straight into a field.
  holder->value_text("items", "", make_property_value_updater<const std::string&>([this](const std::string& text) {
                       set_items(text);
                     }));
  holder->get_vector("umbrella_offset", {0, 0}, make_value_updater(&umbrella_offset));
  holder->get_vector("goodbye_offset", {0, 0}, make_value_updater(&goodbye_offset));
  holder->get_int("n_animations", 1, make_value_updater(&n_animations));
  // A building without this property gets 1.0, not 0.
  holder->get_float("item_price_k", 1.0f, make_value_updater(&item_price_k));
  holder->get_bool("mirrored", false, make_value_updater(&mirrored));
  holder->get_vector("minigame_offset", {0, 0}, make_value_updater(&minigame_offset));
  holder->get_vector("user_navigator_offset", {0, 0}, make_value_updater(&user_navigator_offset));
}

BuildingDescriptor::BuildingDescriptor(logic::BuildingKind kind, const std::string& node_path)
    : impl_(std::make_unique<Impl>(kind, node_path)) {}

BuildingDescriptor::~BuildingDescriptor() = default;

// The returned references show the current fields and end with the descriptor; copy a value that
// must stay as it is.
const std::string& BuildingDescriptor::id() const { return impl_->id; }
logic::BuildingKind BuildingDescriptor::kind() const { return impl_->kind; }
const std::string& BuildingDescriptor::path() const { return impl_->path; }
const std::string& BuildingDescriptor::animation_file() const { return impl_->animation_file; }
const std::string& BuildingDescriptor::obstacle_file() const { return impl_->obstacle_file; }
const math::Vector2<int>& BuildingDescriptor::umbrella_offset() const { return impl_->umbrella_offset; }
const math::Vector2<int>& BuildingDescriptor::goodbye_offset() const { return impl_->goodbye_offset; }
const math::Vector2<int>& BuildingDescriptor::minigame_offset() const { return impl_->minigame_offset; }
const math::Vector2<int>& BuildingDescriptor::user_navigator_offset() const { return impl_->user_navigator_offset; }
int BuildingDescriptor::n_animations() const { return impl_->n_animations; }
float BuildingDescriptor::item_price_k() const { return impl_->item_price_k; }
bool BuildingDescriptor::mirrored() const { return impl_->mirrored; }

std::size_t BuildingDescriptor::n_items() const { return impl_->items.size(); }

// Valid indexes run from 0 to n_items() - 1: with three items, 2 gives the last and 3 raises. An
// empty list raises for every index.
const std::string& BuildingDescriptor::item_id(std::size_t n) const {
  if (n >= impl_->items.size()) {
    raise_runtime_error(CORVA_HERE, "Attempt to take non-existent item id");
  }
  return impl_->items[n];
}

// Searches the list from the front for an exact match, so case counts, and an empty list gives
// false.
bool BuildingDescriptor::has_item(const std::string& item_id) const {
  return std::find(impl_->items.begin(), impl_->items.end(), item_id) != impl_->items.end();
}

}  // namespace corva::tidewell::core
