#pragma once

#include <memory>
#include <string>

#include "core/LevelInfo.hpp"

namespace corva::tidewell::core {

// The catalogue of every level, by level group (one group per beach): every
// subfolder of the levels folder is a group, every ".xml" file in it one
// level, registered as a property document of its own under
// group + "-" + level and created by the kind its node names.
class Levels {
 public:
  Levels();
  ~Levels();
  Levels(const Levels&) = delete;
  Levels& operator=(const Levels&) = delete;

  // Loads every group of the folder, in listing order. A level that raises
  // while it loads ends the load; what was appended before stays.
  void load(const std::string& folder);

  // Each lookup raises for an unknown group or an absent level.
  unsigned levels_size(const std::string& group_id) const;
  const LevelInfo& level(const std::string& group_id, unsigned index) const;
  const LevelInfo& level(const std::string& group_id, const std::string& level_id) const;
  LevelInfo& get_level(const std::string& group_id, const std::string& level_id);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace corva::tidewell::core
