#pragma once

#include "animation/SoundLayer.hpp"

namespace corva::kite {

// The animations' timed sounds through the application's sound loader: the
// layer the application installs with a3d::set_sound_layer. Loads insist, so
// an animation's missing sound gets its silent placeholder.
class SoundLoaderLayer : public a3d::SoundLayer {
 public:
  std::int32_t load_sound_by_name(const std::string& base) override;
  void unload_sound(std::int32_t sound_id) override;
  std::int32_t play_loaded_sound(std::int32_t sound_id, bool looping) override;
  void release_sound(std::int32_t instance) override;
  void fade_in_sound(std::int32_t instance, double step) override;
  void fade_out_sound(std::int32_t instance, bool stop_when_silent, double step) override;
  void set_sound_position(std::int32_t instance, float seconds) override;
  bool is_playing(std::int32_t instance) override;
  double sound_length(std::int32_t sound_id) override;
};

}  // namespace corva::kite
