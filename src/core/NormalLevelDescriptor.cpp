/*
 * Gathers the five records that describe one normal level and hands them out by reference.
 * Construction only tells each record its node and manager id; is_valid() does the reading, so it
 * must have answered true before the getters are used for the level's values. The records live in
 * Impl, which keeps their full definitions out of the header.
 */
#include "core/NormalLevelDescriptor.hpp"

#include "core/BuildingsSettings.hpp"
#include "core/CustomerWaves.hpp"
#include "core/LevelCommonSettings.hpp"
#include "core/NormalLevelSettings.hpp"
#include "core/SharkWaves.hpp"
#include "core/level_node_path.hpp"

namespace corva::tidewell::core {

struct NormalLevelDescriptor::Impl {
  Impl(const std::string& group, const std::string& level, const std::string& manager_id)
      : group_id(group),
        level_id(level),
        common_settings(level_node_path(group, level, "common-settings"), manager_id),
        settings(level_node_path(group, level, "settings"), manager_id),
        customers_settings(level_node_path(group, level, "customers"), manager_id),
        sharks_settings(level_node_path(group, level, "sharks"), manager_id),
        buildings_settings(level_node_path(group, level, "buildings"), manager_id) {}

  std::string group_id;
  std::string level_id;
  // The records are held by value: references returned by the getters stay valid as long as the
  // descriptor lives, and a repeated load changes the objects behind them.
  LevelCommonSettings common_settings;
  NormalLevelSettings settings;
  CustomerWaves customers_settings;
  SharkWaves sharks_settings;
  BuildingsSettings buildings_settings;
};

NormalLevelDescriptor::NormalLevelDescriptor(const std::string& group_id, const std::string& level_id,
                                             const std::string& manager_id)
    : impl(std::make_unique<Impl>(group_id, level_id, manager_id)) {}

// Defaulted here because unique_ptr needs the complete Impl to delete it.
NormalLevelDescriptor::~NormalLevelDescriptor() = default;

const std::string& NormalLevelDescriptor::group_id() const { return impl->group_id; }
const std::string& NormalLevelDescriptor::level_id() const { return impl->level_id; }
const LevelCommonSettings& NormalLevelDescriptor::common_settings() const { return impl->common_settings; }
const BuildingsSettings& NormalLevelDescriptor::buildings_settings() const { return impl->buildings_settings; }
const NormalLevelSettings& NormalLevelDescriptor::settings() const { return impl->settings; }
const CustomerWaves& NormalLevelDescriptor::customers_settings() const { return impl->customers_settings; }
const SharkWaves& NormalLevelDescriptor::sharks_settings() const { return impl->sharks_settings; }

bool NormalLevelDescriptor::is_valid() {
  // The && chain leaves the records after the first false unread. settings.load() answers true or
  // raises, so an empty cleaner or mission kind leaves is_valid() as an exception, not as false.
  return impl->common_settings.load() && impl->settings.load() && impl->customers_settings.load() &&
         impl->sharks_settings.load() && impl->buildings_settings.load();
}

std::shared_ptr<LevelDescriptorBase> create_normal_level_descriptor(const std::string& group_id,
                                                                    const std::string& level_id,
                                                                    const std::string& manager_id) {
  return std::make_shared<NormalLevelDescriptor>(group_id, level_id, manager_id);
}

}  // namespace corva::tidewell::core
