/*
 * Builds a catalogue entry that shares ownership of its descriptor and starts with no lacks
 * recorded.
 */
#include "core/LevelInfo.hpp"

#include "core/LevelDescriptorBase.hpp"

namespace corva::tidewell::core {

LevelInfo::LevelInfo(std::shared_ptr<LevelDescriptorBase> descriptor, int kind, const std::string& level_id)
    : descriptor_(std::move(descriptor)), kind_(kind), level_id_(level_id) {}

}  // namespace corva::tidewell::core
