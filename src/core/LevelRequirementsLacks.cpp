/*
 * Works out which required buildings of a level the player still lacks, and answers questions
 * about that list. The result is a snapshot: a building bought later shows only in a result made
 * anew.
 */
#include "core/LevelRequirementsLacks.hpp"

#include <algorithm>

#include "core/LevelCommonSettings.hpp"
#include "core/LevelDescriptorBase.hpp"
#include "corva/Exception.hpp"

namespace corva::tidewell::core {

unsigned LevelRequirementsLacks::lacks_buildings_size() const { return static_cast<unsigned>(buildings_.size()); }

// The reference points into this object's own list and is valid no longer than that list.
const std::string& LevelRequirementsLacks::lacks_building(unsigned index) const {
  if (index >= buildings_.size()) raise_runtime_error(CORVA_HERE, "Attempt to take non-existent lacks building");
  return buildings_[index];
}

bool LevelRequirementsLacks::has_lacks_building(const std::string& building_id) const {
  return std::find(buildings_.begin(), buildings_.end(), building_id) != buildings_.end();
}

LevelRequirementsLacks make_level_requirements_lacks(
    const std::string& beach_id, const LevelDescriptorBase& level,
    const std::function<bool(const std::string&, const std::string&)>& is_building_upgrade_exists) {
  const LevelCommonSettings& settings = level.common_settings();
  std::vector<std::string> required(settings.required_buildings_size());
  // The vector is sized first because required_buildings writes into existing strings; the count
  // it answers then trims any that were not filled.
  required.resize(settings.required_buildings(required.data(), static_cast<unsigned>(required.size())));

  LevelRequirementsLacks lacks;
  // With a, b and c required and only b present, the result is a, c.
  for (const std::string& building_id : required)
    if (!is_building_upgrade_exists(beach_id, building_id)) lacks.buildings_.push_back(building_id);
  return lacks;
}

}  // namespace corva::tidewell::core
