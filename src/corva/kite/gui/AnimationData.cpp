#include "corva/kite/gui/AnimationData.hpp"

namespace corva::kite {

AnimationData::~AnimationData() = default;

const AnimationFrame& AnimationFrameTable::frame(std::size_t index) const {
  if (index < frames_.size()) return frames_[index];
  // Shared by every table and every thread: it is never written, so it stays zero.
  static const AnimationFrame none{};
  return none;
}

}  // namespace corva::kite
