/*
 * Declares the audio services that reach the real sound and music functions. The class has no
 * fields, so its objects are interchangeable and the sounds' state lives behind the functions it
 * calls. It takes effect for the ambient units once it is passed to set_audio_services.
 */
#pragma once

#include "core/AudioServices.hpp"

namespace corva::tidewell::core {

// The game data's sounds through the application layer's sound loader and its
// music through the application's music functions.
class ApplicationAudioServices : public AudioServices {
 public:
  int load_sound_by_name(const std::string& path, bool reload) override;
  void unload_sound(int sound_id) override;
  int play_loaded_sound(int sound_id, bool flag) override;
  void release_sound(int instance_id) override;
  bool is_sound_instance_playing(int instance_id) override;
  double sound_instance_volume(int instance_id) override;
  // Level and percentage are separate operations with different argument types, so a value for one
  // must not go to the other.
  void set_sound_instance_level(int instance_id, double volume) override;
  void set_sound_instance_volume(int instance_id, int percentage) override;

  int load_music(const std::string& path) override;
  void unload_music(int song_id) override;
  void play_music(int song_id, int offset, bool flag) override;
  void stop_music(int song_id) override;
  bool is_music_playing(int song_id) override;
  void set_song_volume(int song_id, int percentage) override;
  void fade_out_music(int song_id, bool flag, double speed) override;
};

}  // namespace corva::tidewell::core
