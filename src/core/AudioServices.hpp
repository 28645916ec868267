#pragma once

#include <memory>
#include <string>

namespace corva::tidewell::core {

// The application layer's sound and music functions that the ambient units
// play through, one operation each, with their answers. Sounds and instances
// are numbered by the application layer: sound id -1 and instance id 0 mean
// none; song id -1 means none.
class AudioServices {
 public:
  virtual ~AudioServices() = default;

  // The sound's id, -1 when it cannot be loaded; `reload` loads it under a new
  // id even when the name is cached.
  virtual int load_sound_by_name(const std::string& path, bool reload) = 0;
  virtual void unload_sound(int sound_id) = 0;
  // The new instance's id; 0 for sound id -1 or when nothing plays.
  virtual int play_loaded_sound(int sound_id, bool flag) = 0;
  // The four below do nothing (answer false, 0) for an unknown instance.
  virtual void release_sound(int instance_id) = 0;
  virtual bool is_sound_instance_playing(int instance_id) = 0;
  virtual double sound_instance_volume(int instance_id) = 0;
  virtual void set_sound_instance_level(int instance_id, double volume) = 0;
  virtual void set_sound_instance_volume(int instance_id, int percentage) = 0;

  // The song's id, -1 without music or when the file does not load.
  virtual int load_music(const std::string& path) = 0;
  virtual void unload_music(int song_id) = 0;
  virtual void play_music(int song_id, int offset, bool flag) = 0;
  virtual void stop_music(int song_id) = 0;
  virtual bool is_music_playing(int song_id) = 0;
  virtual void set_song_volume(int song_id, int percentage) = 0;
  virtual void fade_out_music(int song_id, bool flag, double speed) = 0;
};

// The process-wide services. Until the application installs its own, nothing
// loads and nothing plays.
std::shared_ptr<AudioServices> audio_services();
// Installs the services; an empty pointer goes back to the silent ones.
void set_audio_services(std::shared_ptr<AudioServices> services);

}  // namespace corva::tidewell::core
