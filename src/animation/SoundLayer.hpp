#pragma once

#include <cstdint>

namespace corva::kite::a3d {

// What the animations need of the application layer's sounds: an animation
// gives back, when it goes, the sound ids that were loaded for its timed
// sounds. The application installs its own; until then ids are only dropped.
class SoundLayer {
 public:
  virtual ~SoundLayer() = default;
  virtual void unload_sound(std::int32_t sound_id) = 0;
};

// The layer in use, or null; not owned.
SoundLayer* sound_layer();
void set_sound_layer(SoundLayer* layer);

}  // namespace corva::kite::a3d
