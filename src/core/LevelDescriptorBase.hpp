#pragma once

#include <string>

namespace corva::tidewell::core {

class BuildingsSettings;
class LevelCommonSettings;

// A level of the campaign, read from the level's own property document. The
// levels catalogue creates one per level file, by level kind, and always
// holds it by shared pointer.
class LevelDescriptorBase {
 public:
  virtual ~LevelDescriptorBase() = default;

  // The level's group: the folder of its file, in lower case.
  virtual const std::string& group_id() const = 0;
  // The base name of the level's file, in lower case.
  virtual const std::string& level_id() const = 0;
  virtual const LevelCommonSettings& common_settings() const = 0;
  virtual const BuildingsSettings& buildings_settings() const = 0;
  // Reads every section of the level; true when all were read. A section
  // that cannot be read raises.
  virtual bool is_valid() = 0;
};

}  // namespace corva::tidewell::core
