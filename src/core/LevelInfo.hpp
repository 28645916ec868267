#pragma once

#include <memory>
#include <string>

#include "core/LevelRequirementsLacks.hpp"

namespace corva::tidewell::core {

class LevelDescriptorBase;

// One level of a group in the levels catalogue: its descriptor (shared), its
// kind, its id (the file's base name in lower case) and what the player
// still lacks to open it, stored by the session.
class LevelInfo {
 public:
  // The empty entry: no descriptor, kind -1, empty id.
  LevelInfo() = default;
  LevelInfo(std::shared_ptr<LevelDescriptorBase> descriptor, int kind, const std::string& level_id);

  const std::shared_ptr<LevelDescriptorBase>& descriptor() const { return descriptor_; }
  int kind() const { return kind_; }
  const std::string& level_id() const { return level_id_; }
  const LevelRequirementsLacks& lacks() const { return lacks_; }
  void set_lacks(const LevelRequirementsLacks& lacks) { lacks_ = lacks; }

 private:
  std::shared_ptr<LevelDescriptorBase> descriptor_;
  int kind_ = -1;
  std::string level_id_;
  LevelRequirementsLacks lacks_;
};

}  // namespace corva::tidewell::core
