#pragma once

#include <map>
#include <mutex>

#include "animation/SoundLayer.hpp"

namespace Kite {
class SoundInstance;
class SoundManager;
}  // namespace Kite

namespace corva::kite::a3d {

// The sounds of animations played through the engine's sound manager: each
// started sound is one of its instances, numbered here from 1. Loads may
// come from loader threads, so every call takes the layer's lock.
class SoundManagerLayer : public SoundLayer {
 public:
  // The manager is not owned and must outlive the layer.
  explicit SoundManagerLayer(Kite::SoundManager& manager);
  ~SoundManagerLayer() override;
  SoundManagerLayer(const SoundManagerLayer&) = delete;
  SoundManagerLayer& operator=(const SoundManagerLayer&) = delete;

  std::int32_t load_sound_by_name(const std::string& base) override;
  void unload_sound(std::int32_t sound_id) override;
  std::int32_t play_loaded_sound(std::int32_t sound_id, bool looping) override;
  void release_sound(std::int32_t instance) override;
  void fade_in_sound(std::int32_t instance, double step) override;
  void fade_out_sound(std::int32_t instance, bool stop_when_silent, double step) override;
  void set_sound_position(std::int32_t instance, float seconds) override;
  double sound_length(std::int32_t sound_id) override;

  // Forgets the instances that have stopped playing by themselves.
  void update();

 private:
  Kite::SoundInstance* find(std::int32_t instance);

  std::recursive_mutex lock_;
  Kite::SoundManager& manager_;
  std::map<std::int32_t, Kite::SoundInstance*> instances_;
  std::int32_t next_instance_ = 1;
};

}  // namespace corva::kite::a3d
