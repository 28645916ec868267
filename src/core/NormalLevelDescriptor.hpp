#pragma once

#include <memory>
#include <string>

#include "core/LevelDescriptorBase.hpp"

namespace corva::tidewell::core {

class CustomerWaves;
class NormalLevelSettings;
class SharkWaves;

// A level of the resort game proper: customers in waves, a cleaner, a shark
// and a mission. Its records are read from the level's node
// "root/levels/" + group + "/" + level.
class NormalLevelDescriptor : public LevelDescriptorBase {
 public:
  // Builds the five records on their nodes; reads nothing.
  NormalLevelDescriptor(const std::string& group_id, const std::string& level_id, const std::string& manager_id);
  ~NormalLevelDescriptor() override;

  const std::string& group_id() const override;
  const std::string& level_id() const override;
  const LevelCommonSettings& common_settings() const override;
  const BuildingsSettings& buildings_settings() const override;
  // Loads the common settings, the settings, the customers, the sharks and
  // the buildings, in this order, stopping at the first that fails.
  bool is_valid() override;

  const NormalLevelSettings& settings() const;
  const CustomerWaves& customers_settings() const;
  const SharkWaves& sharks_settings() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl;
};

// The levels catalogue's creator for normal levels.
std::shared_ptr<LevelDescriptorBase> create_normal_level_descriptor(const std::string& group_id,
                                                                    const std::string& level_id,
                                                                    const std::string& manager_id);

}  // namespace corva::tidewell::core
