#pragma once

namespace corva::properties {
class PropertyHolder;
}

namespace corva::tidewell::core {

// Extra data that the upgrades of some building kinds carry in their
// "/custom" element; the building kind decides the class (see BuildingUpgrade).
class BuildingUpgradeCustomDataBase {
 public:
  virtual ~BuildingUpgradeCustomDataBase() = default;
  // Reads the fields from the holder of the "/custom" element, each with its
  // default when missing.
  virtual bool load(properties::PropertyHolder& holder) = 0;
};

}  // namespace corva::tidewell::core
