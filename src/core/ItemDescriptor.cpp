/*
 * Reads one scene item from its node into plain fields and keeps the holder, whose updaters write
 * into those fields. All the work happens during construction: the action loaders are registered,
 * the properties are bound, and then an action is built for each kind that has a node. Afterwards
 * the accessors answer from the fields and the action list.
 */
#include "core/ItemDescriptor.hpp"

#include <vector>

#include "core/ItemActionEntry.hpp"
#include "core/document_holders.hpp"
#include "core/item_action_loaders.hpp"
#include "corva/Exception.hpp"
#include "corva/enum_arithmetics.hpp"
#include "corva/kite/KitePropertyHolder.hpp"
#include "corva/kite/properties/ValueUpdater.hpp"

namespace corva::tidewell::core {

using properties::make_value_updater;

// The updaters are given the addresses of these fields, so an Impl must stay where it was built;
// the descriptor holds it by pointer and cannot be copied.
class ItemDescriptor::Impl {
 public:
  Impl(const std::string& manager_id, const std::string& node_path);

  void load_actions();

  std::string node_path;
  std::string manager_id;
  std::string id;
  math::Point2<int> position;
  std::string image_file;
  std::string obstacle_file;
  std::string fit_item;
  bool is_active = false;
  bool visible = true;
  std::vector<ItemActionEntry> actions;
  // Last, so that it goes (and with it the updaters) before the values they write.
  std::shared_ptr<kite::KitePropertyHolder> holder;
};

ItemDescriptor::Impl::Impl(const std::string& manager_id_, const std::string& node_path_)
    : node_path(node_path_), manager_id(manager_id_) {
  // Has to come before load_actions(), which looks up a loader for each action node it finds.
  register_item_action_loaders();
  holder = std::make_shared<kite::KitePropertyHolder>(node_path, manager_id);
  holder->value_text("id", "", make_value_updater(&id));
  holder->get_point("position", {0, 0}, make_value_updater(&position));
  holder->value_text("image_file", "", make_value_updater(&image_file));
  holder->value_text("obstacle_file", "", make_value_updater(&obstacle_file));
  holder->value_text("fit_item", "", make_value_updater(&fit_item));
  holder->get_bool("is_active", false, make_value_updater(&is_active));
  holder->get_bool("visible", true, make_value_updater(&visible));
  load_actions();
}

// Goes through the kinds in enum order, which puts show_items before hide_items whatever their
// order in the document.
void ItemDescriptor::Impl::load_actions() {
  for (auto kind = item_action_show_items; kind < enum_end(kind); increment_enum(kind)) {
    // For the node "root/item.00001" the first path tried is "root/item.00001/actions/show_items".
    const std::string path = node_path + "/actions/" + name_of(kind);
    // A kind without a node is normal and is skipped; only a node that exists needs a loader.
    if (!has_holder(manager_id, path)) {
      continue;
    }
    auto action_holder = std::make_shared<kite::KitePropertyHolder>(path, manager_id);
    const auto& loaders = item_action_loaders();
    const auto loader = loaders.find(kind);
    if (loader == loaders.end()) {
      raise_runtime_error(CORVA_HERE, "Unable to find loader for item action");
    }
    // The list has no gaps: an item with only a hide_items node has it as action(0), so a position
    // must not be taken for a kind.
    actions.push_back({kind, loader->second(action_holder)});
  }
}

ItemDescriptor::ItemDescriptor(const std::string& manager_id, const std::string& node_path)
    : impl_(std::make_unique<Impl>(manager_id, node_path)) {}

ItemDescriptor::~ItemDescriptor() = default;

const std::string& ItemDescriptor::id() const { return impl_->id; }
const std::string& ItemDescriptor::image_file() const { return impl_->image_file; }
const std::string& ItemDescriptor::obstacle_file() const { return impl_->obstacle_file; }
const std::string& ItemDescriptor::fit_item() const { return impl_->fit_item; }
const math::Point2<int>& ItemDescriptor::position() const { return impl_->position; }
bool ItemDescriptor::is_active() const { return impl_->is_active; }
bool ItemDescriptor::visible() const { return impl_->visible; }
const std::string& ItemDescriptor::node_path() const { return impl_->node_path; }
const std::string& ItemDescriptor::manager_id() const { return impl_->manager_id; }

std::size_t ItemDescriptor::n_actions() const { return impl_->actions.size(); }

// The list is filled only during construction, so the reference holds as long as the descriptor
// lives.
const ItemActionEntry& ItemDescriptor::action(std::size_t n) const {
  if (n >= impl_->actions.size()) {
    raise_runtime_error(CORVA_HERE, "Attempt to take non-existent item action");
  }
  return impl_->actions[n];
}

}  // namespace corva::tidewell::core
