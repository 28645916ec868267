#pragma once

#include <memory>
#include <string>

#include "core/LevelDescriptorBase.hpp"

namespace corva::tidewell::core {

class ItemsSettings;
class SearchLevelSettings;

// A level in which the player finds items hidden in a scene. Its sections are
// read from the level's node "root/levels/" + group + "/" + level.
class SearchLevelDescriptor : public LevelDescriptorBase {
 public:
  // Builds the four sections on their nodes; reads nothing.
  SearchLevelDescriptor(const std::string& group_id, const std::string& level_id, const std::string& manager_id);
  ~SearchLevelDescriptor() override;

  const std::string& group_id() const override;
  const std::string& level_id() const override;
  const LevelCommonSettings& common_settings() const override;
  const BuildingsSettings& buildings_settings() const override;
  // Loads the common settings, the buildings, the items and the settings, in
  // this order, stopping at the first that fails.
  bool is_valid() override;

  const ItemsSettings& items_settings() const;
  const SearchLevelSettings& settings() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl;
};

// The levels catalogue's creator for search levels.
std::shared_ptr<LevelDescriptorBase> create_search_level_descriptor(const std::string& group_id,
                                                                    const std::string& level_id,
                                                                    const std::string& manager_id);

}  // namespace corva::tidewell::core
