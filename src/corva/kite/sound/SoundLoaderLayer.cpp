/*
 * Passes the animations' sound calls on to the free functions of the sound loader and keeps no
 * state. Loading gives a sound id, used for playing, length and unloading; playing gives a
 * separate instance number for the other calls.
 */
#include "corva/kite/sound/SoundLoaderLayer.hpp"

#include "corva/kite/sound/sound_loader.hpp"

namespace corva::kite {

std::int32_t SoundLoaderLayer::load_sound_by_name(const std::string& base) {
  return corva::kite::load_sound_by_name(base, true);
}

// The qualified name matters: unqualified, it would find this member and call itself without end.
void SoundLoaderLayer::unload_sound(std::int32_t sound_id) { corva::kite::unload_sound(sound_id); }

// Gives 0 when nothing could be played, a number no instance ever gets.
std::int32_t SoundLoaderLayer::play_loaded_sound(std::int32_t sound_id, bool looping) {
  return corva::kite::play_loaded_sound(sound_id, looping);
}

void SoundLoaderLayer::release_sound(std::int32_t instance) { corva::kite::release_sound(instance); }

void SoundLoaderLayer::fade_in_sound(std::int32_t instance, double step) { corva::kite::fade_in_sound(instance, step); }

void SoundLoaderLayer::fade_out_sound(std::int32_t instance, bool stop_when_silent, double step) {
  corva::kite::fade_out_sound(instance, stop_when_silent, step);
}

void SoundLoaderLayer::set_sound_position(std::int32_t instance, float seconds) {
  corva::kite::set_sound_position(instance, seconds);
}

bool SoundLoaderLayer::is_playing(std::int32_t instance) { return corva::kite::is_playing(instance); }

double SoundLoaderLayer::sound_length(std::int32_t sound_id) { return corva::kite::sound_length(sound_id); }

}  // namespace corva::kite
