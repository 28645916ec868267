#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace corva::tidewell::core {

class LevelDescriptorBase;

// What the player still lacks to open a level: the level's required building
// ids for which the campaign state holds no bought building upgrade on the
// level's beach, in the level's order (an id required twice is listed twice).
class LevelRequirementsLacks {
 public:
  LevelRequirementsLacks() = default;

  unsigned lacks_buildings_size() const;
  // Raises "Attempt to take non-existent lacks building" for an index not
  // below the size.
  const std::string& lacks_building(unsigned index) const;
  bool has_lacks_building(const std::string& building_id) const;

 private:
  friend LevelRequirementsLacks make_level_requirements_lacks(
      const std::string& beach_id, const LevelDescriptorBase& level,
      const std::function<bool(const std::string&, const std::string&)>& is_building_upgrade_exists);

  std::vector<std::string> buildings_;
};

// The required buildings of the level for which is_building_upgrade_exists
// (beach id, building id) answers false; asks nothing when none is required.
LevelRequirementsLacks make_level_requirements_lacks(
    const std::string& beach_id, const LevelDescriptorBase& level,
    const std::function<bool(const std::string&, const std::string&)>& is_building_upgrade_exists);

// The same, asking the player's campaign state (CampaignPlayer); its error for
// an unknown beach passes through and no result is made.
template <class Campaign>
LevelRequirementsLacks make_level_requirements_lacks(const std::string& beach_id,
                                                     const std::shared_ptr<LevelDescriptorBase>& level,
                                                     const std::shared_ptr<Campaign>& campaign) {
  return make_level_requirements_lacks(beach_id, *level, [&campaign](const std::string& beach, const std::string& building) {
    return campaign->is_building_upgrade_exists(beach, building);
  });
}

}  // namespace corva::tidewell::core
