#pragma once

#include <memory>
#include <string>

namespace corva::tidewell::core {

class LevelDescriptorBase;

// Creates a level's descriptor by the level's kind (normal or search). The
// creators are registered by the first creator made.
class LevelDescriptorCreator {
 public:
  LevelDescriptorCreator();

  // Raises "Attempt to call non-existent level's descriptor creator" for a
  // kind without a creator.
  std::shared_ptr<LevelDescriptorBase> operator()(int kind, const std::string& group_id, const std::string& level_id,
                                                  const std::string& manager_id) const;
};

}  // namespace corva::tidewell::core
