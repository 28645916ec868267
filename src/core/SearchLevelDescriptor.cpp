/*
 * Ties the four settings sections of one search level to their nodes under one manager id.
 * Construction only hands each section its path; is_valid later has them load their values. The
 * accessors return references into Impl, so these last no longer than the descriptor.
 */
#include "core/SearchLevelDescriptor.hpp"

#include "core/BuildingsSettings.hpp"
#include "core/ItemsSettings.hpp"
#include "core/LevelCommonSettings.hpp"
#include "core/SearchLevelSettings.hpp"
#include "core/level_node_path.hpp"

namespace corva::tidewell::core {

struct SearchLevelDescriptor::Impl {
  Impl(const std::string& group, const std::string& level, const std::string& manager_id)
      : group_id(group),
        level_id(level),
        common_settings(level_node_path(group, level, "common-settings"), manager_id),
        buildings_settings(level_node_path(group, level, "buildings"), manager_id),
        items_settings(level_node_path(group, level, "items"), manager_id),
        settings(level_node_path(group, level, "settings"), manager_id) {}

  std::string group_id;
  std::string level_id;
  LevelCommonSettings common_settings;
  BuildingsSettings buildings_settings;
  ItemsSettings items_settings;
  SearchLevelSettings settings;
};

SearchLevelDescriptor::SearchLevelDescriptor(const std::string& group_id, const std::string& level_id,
                                             const std::string& manager_id)
    : impl(std::make_unique<Impl>(group_id, level_id, manager_id)) {}

// Defined here because unique_ptr needs the complete Impl to delete it.
SearchLevelDescriptor::~SearchLevelDescriptor() = default;

const std::string& SearchLevelDescriptor::group_id() const { return impl->group_id; }
const std::string& SearchLevelDescriptor::level_id() const { return impl->level_id; }
const LevelCommonSettings& SearchLevelDescriptor::common_settings() const { return impl->common_settings; }
const BuildingsSettings& SearchLevelDescriptor::buildings_settings() const { return impl->buildings_settings; }
const ItemsSettings& SearchLevelDescriptor::items_settings() const { return impl->items_settings; }
const SearchLevelSettings& SearchLevelDescriptor::settings() const { return impl->settings; }

bool SearchLevelDescriptor::is_valid() {
  // Nothing is remembered between calls: each one loads again from the common settings on. If the
  // items return false, the first two sections are already loaded and the settings are not
  // touched. A failure can also leave as an exception: SearchLevelSettings::load raises on an
  // empty mission kind rather than returning false.
  return impl->common_settings.load() && impl->buildings_settings.load() && impl->items_settings.load() &&
         impl->settings.load();
}

std::shared_ptr<LevelDescriptorBase> create_search_level_descriptor(const std::string& group_id,
                                                                    const std::string& level_id,
                                                                    const std::string& manager_id) {
  // The sections are not loaded yet; is_valid has to run before their values are used.
  return std::make_shared<SearchLevelDescriptor>(group_id, level_id, manager_id);
}

}  // namespace corva::tidewell::core
