#pragma once

#include <cstdint>
#include <string>

namespace corva::kite::a3d {

// What the animations need of the application layer's sounds: loading the
// variants of a timed sound, playing them as numbered instances, fading,
// seeking and stopping those, and giving the loaded ids back when an
// animation goes. The application installs its own; until then nothing is
// loaded and nothing plays.
class SoundLayer {
 public:
  virtual ~SoundLayer() = default;
  // The loaded sound of a file base (no extension), -1 when none loads.
  virtual std::int32_t load_sound_by_name(const std::string& base) = 0;
  virtual void unload_sound(std::int32_t sound_id) = 0;
  // A new playing instance of a loaded sound, counted from 1; 0 when it
  // cannot play. The instance functions ignore 0 and unknown instances.
  virtual std::int32_t play_loaded_sound(std::int32_t sound_id, bool looping) = 0;
  // Stops the instance at once and forgets it.
  virtual void release_sound(std::int32_t instance) = 0;
  // From silence up to its volume by step at each sound update.
  virtual void fade_in_sound(std::int32_t instance, double step) = 0;
  virtual void fade_out_sound(std::int32_t instance, bool stop_when_silent, double step) = 0;
  virtual void set_sound_position(std::int32_t instance, float seconds) = 0;
  // False once the instance has ended, been released, or never played.
  virtual bool is_playing(std::int32_t instance) = 0;
  // Seconds; 0 for an unknown id.
  virtual double sound_length(std::int32_t sound_id) = 0;
};

// The layer in use, or null; not owned.
SoundLayer* sound_layer();
void set_sound_layer(SoundLayer* layer);

}  // namespace corva::kite::a3d
