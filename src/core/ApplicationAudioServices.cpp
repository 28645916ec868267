/*
 * Connects the audio interface of the game data to the application's sound and music functions. A
 * load gives an id, which goes into the play call; for sounds, playing gives a second id for that
 * one instance. Nothing is kept or checked here, so ids, flags and results pass through unchanged.
 */
#include "core/ApplicationAudioServices.hpp"

#include "animation/music_functions.hpp"
#include "corva/kite/sound/sound_loader.hpp"

namespace corva::tidewell::core {

int ApplicationAudioServices::load_sound_by_name(const std::string& path, bool reload) {
  return kite::load_sound_by_name(path, reload);
}

void ApplicationAudioServices::unload_sound(int sound_id) { kite::unload_sound(sound_id); }

// The result is an instance id, which the instance calls below take in place of the sound id.
int ApplicationAudioServices::play_loaded_sound(int sound_id, bool flag) {
  return kite::play_loaded_sound(sound_id, flag);
}

void ApplicationAudioServices::release_sound(int instance_id) { kite::release_sound(instance_id); }

bool ApplicationAudioServices::is_sound_instance_playing(int instance_id) { return kite::is_playing(instance_id); }

double ApplicationAudioServices::sound_instance_volume(int instance_id) { return kite::playing_volume(instance_id); }

// Takes a double, the type sound_instance_volume returns, while the percentage call below takes a
// whole number.
void ApplicationAudioServices::set_sound_instance_level(int instance_id, double volume) {
  kite::set_playing_volume(instance_id, volume);
}

void ApplicationAudioServices::set_sound_instance_volume(int instance_id, int percentage) {
  kite::set_playing_volume_percent(instance_id, percentage);
}

int ApplicationAudioServices::load_music(const std::string& path) { return kite::load_music(path); }

void ApplicationAudioServices::unload_music(int song_id) { kite::unload_music(song_id); }

void ApplicationAudioServices::play_music(int song_id, int offset, bool flag) {
  kite::play_music(song_id, offset, flag);
}

void ApplicationAudioServices::stop_music(int song_id) { kite::stop_music(song_id); }

bool ApplicationAudioServices::is_music_playing(int song_id) { return kite::is_music_playing(song_id); }

// Songs have no instance id: the id from load_music serves for playing, volume, fading and
// unloading.
void ApplicationAudioServices::set_song_volume(int song_id, int percentage) {
  kite::set_song_volume(song_id, percentage);
}

void ApplicationAudioServices::fade_out_music(int song_id, bool flag, double speed) {
  kite::fade_out_music(song_id, flag, speed);
}

}  // namespace corva::tidewell::core
