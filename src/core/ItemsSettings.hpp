#pragma once

#include <cstddef>
#include <memory>
#include <string>

namespace corva::tidewell::core {

class ItemDescriptor;
class ItemsSettings_Impl;

// The items placed in a search level's scene: the nodes node path + "/item."
// + 00001, 00002, ... of the level's document.
class ItemsSettings {
 public:
  ItemsSettings(const std::string& node_path, const std::string& manager_id);
  ~ItemsSettings();
  ItemsSettings(const ItemsSettings&) = delete;
  ItemsSettings& operator=(const ItemsSettings&) = delete;

  // Reads the list anew; a gap in the numbering ends it. An item without id
  // raises std::runtime_error and leaves the list as it was. Answers true.
  bool load();

  std::size_t size() const;
  // Raises std::runtime_error for an index not below size().
  std::shared_ptr<ItemDescriptor> item_descriptor(std::size_t index) const;
  // The first item with exactly that id; empty when none has it.
  std::shared_ptr<ItemDescriptor> item_descriptor_by_id(const std::string& id) const;

 private:
  std::unique_ptr<ItemsSettings_Impl> impl_;
};

}  // namespace corva::tidewell::core
