#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "corva/math/Point2.hpp"
#include "logic/BuildingKind.hpp"

namespace corva::tidewell::core {

class BuildingsSettings;
class BuildingsUpgrades;
class DecorsUpgrades;
class PerksSettings;

// One beach of the campaign, read from its own document (registered under
// the beach id) below "root/beaches/" + beach id: where its buildings stand,
// its building and decor upgrades, its perks and the money paid for garbage.
class BeachDescriptor {
 public:
  // Reads the whole beach; the beach id is also the document id.
  BeachDescriptor(const std::string& beach_id, const std::string& document_id);
  ~BeachDescriptor();
  BeachDescriptor(const BeachDescriptor&) = delete;
  BeachDescriptor& operator=(const BeachDescriptor&) = delete;

  // The file name of the beach document without extension, lower-cased.
  const std::string& id() const;
  // Follows edits of the property for as long as the beach exists.
  int money_for_garbage() const;
  // Raises "Attempt to take non-existent building position" for a slot the
  // beach does not have.
  const math::Point2<int>& building_position(const std::string& building_id, std::uint32_t index) const;
  // -1 when the beach sets no count for the kind.
  int building_count(logic::BuildingKind kind) const;
  const BuildingsSettings& buildings_settings() const;
  const BuildingsUpgrades& buildings_upgrades() const;
  const DecorsUpgrades& decors_upgrades() const;
  const PerksSettings& perks_settings() const;
  // Whether the visual editor may pick and drag the building slots.
  void set_building_positions_resizable(bool flag);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace corva::tidewell::core
