/*
 * Keeps the items of a search scene as a list of shared descriptors in node order. The list is
 * empty until load() is called, which replaces it as a whole. Items can then be taken by index,
 * where a bad index raises, or by id, where a miss gives an empty pointer.
 */
#include "core/ItemsSettings.hpp"

#include <vector>

#include "core/ItemDescriptor.hpp"
#include "core/numbered_holders.hpp"
#include "corva/Exception.hpp"

namespace corva::tidewell::core {

class ItemsSettings_Impl {
 public:
  using Items = std::vector<std::shared_ptr<ItemDescriptor>>;

  ItemsSettings_Impl(const std::string& node_path_, const std::string& manager_id_)
      : manager_id(manager_id_), node_path(node_path_) {}

  Items load_items() const;
  std::shared_ptr<ItemDescriptor> item_descriptor(std::size_t index) const;

  std::string manager_id;
  std::string node_path;
  Items items;
};

// Collects into a local list and leaves the member alone, so an exception halfway through costs
// load() nothing of the old list.
ItemsSettings_Impl::Items ItemsSettings_Impl::load_items() const {
  Items loaded;
  // With the node path "root/items" the first item is "root/items/item.00001".
  for (const std::string& path : numbered_holder_paths(manager_id, node_path + "/item.")) {
    auto item = std::make_shared<ItemDescriptor>(manager_id, path);
    if (item->id().empty()) {
      raise_runtime_error(CORVA_HERE, "Cannot load item with empty id");
    }
    loaded.push_back(std::move(item));
  }
  return loaded;
}

// Hands out a shared pointer, so an item still in use outlives a reload of the list.
std::shared_ptr<ItemDescriptor> ItemsSettings_Impl::item_descriptor(std::size_t index) const {
  if (index >= items.size()) {
    raise_runtime_error(CORVA_HERE, "Attempt to take non-existent item descriptor");
  }
  return items[index];
}

ItemsSettings::ItemsSettings(const std::string& node_path, const std::string& manager_id)
    : impl_(std::make_unique<ItemsSettings_Impl>(node_path, manager_id)) {}

ItemsSettings::~ItemsSettings() = default;

bool ItemsSettings::load() {
  impl_->items = impl_->load_items();
  return true;
}

std::size_t ItemsSettings::size() const { return impl_->items.size(); }

std::shared_ptr<ItemDescriptor> ItemsSettings::item_descriptor(std::size_t index) const {
  return impl_->item_descriptor(index);
}

// Searches in node order, so of two items with the same id the lower-numbered one is found.
std::shared_ptr<ItemDescriptor> ItemsSettings::item_descriptor_by_id(const std::string& id) const {
  for (const auto& item : impl_->items) {
    if (item->id() == id) {
      return item;
    }
  }
  return {};
}

}  // namespace corva::tidewell::core
