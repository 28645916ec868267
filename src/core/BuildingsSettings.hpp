#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "corva/math/Point2.hpp"
#include "logic/BuildingKind.hpp"

namespace corva::tidewell::core {

class BuildingsSettings_Impl;

// Where the buildings of a beach or a level stand and how many of each kind
// there are: the slots of every building id, a count and a probability per
// building kind. The slot positions stay bound to their properties for the
// life of the settings: an edit in the property editor moves the slot at once.
class BuildingsSettings {
 public:
  // Stores the section's holder path and the id of its registered document;
  // reads nothing.
  BuildingsSettings(const std::string& path, const std::string& document_id);
  ~BuildingsSettings();
  BuildingsSettings(const BuildingsSettings&) = delete;
  BuildingsSettings& operator=(const BuildingsSettings&) = delete;

  // Reads the probabilities, the positions and the counts; answers true.
  bool load();

  // Raises "Attempt to take non-existent building position" when the building
  // id has no slot of that index.
  const math::Point2<int>& building_position(const std::string& building_id, std::uint32_t index) const;
  // The number of slots of the building id; 0 for an id without slots.
  unsigned positions_count(const std::string& building_id) const;
  // The count the section sets for the kind, -1 when it sets none.
  int building_count(logic::BuildingKind kind) const;
  // The probability the section gives the kind, 0 when it gives none.
  float building_probability(logic::BuildingKind kind) const;
  // Whether the visual editor may pick and drag the slots; off after loading.
  void set_positions_resizable(bool flag);

 private:
  std::unique_ptr<BuildingsSettings_Impl> impl_;
};

}  // namespace corva::tidewell::core
