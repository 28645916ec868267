#include "core/AudioUnitBase.hpp"

namespace corva::tidewell::core {

int volume_percentage(float volume) {
  // Written so that a volume that is not a number counts as 0.
  const double cut = volume > 1.0f ? 1.0 : (volume > 0.0f ? volume : 0.0);
  return static_cast<int>(cut * 100 + 0.5);
}

}  // namespace corva::tidewell::core
