/*
 * Keeps the process-wide audio services and supplies a silent set when none are installed. Callers
 * fetch the services through audio_services and use them without a null check, because the stored
 * pointer is filled on first use and an empty replacement becomes the silent set.
 */
#include "core/AudioServices.hpp"

namespace corva::tidewell::core {

namespace {

// No sound device and no music interface: every load fails, so the units
// never play.
class SilentAudioServices : public AudioServices {
 public:
  // The failure values follow the interface: -1 for a sound or song, 0 for an instance.
  int load_sound_by_name(const std::string&, bool) override { return -1; }
  void unload_sound(int) override {}
  int play_loaded_sound(int, bool) override { return 0; }
  void release_sound(int) override {}
  bool is_sound_instance_playing(int) override { return false; }
  double sound_instance_volume(int) override { return 0; }
  void set_sound_instance_level(int, double) override {}
  void set_sound_instance_volume(int, int) override {}
  int load_music(const std::string&) override { return -1; }
  void unload_music(int) override {}
  void play_music(int, int, bool) override {}
  void stop_music(int) override {}
  bool is_music_playing(int) override { return false; }
  void set_song_volume(int, int) override {}
  void fade_out_music(int, bool, double) override {}
};

std::shared_ptr<AudioServices>& installed_services() {
  static std::shared_ptr<AudioServices> services = std::make_shared<SilentAudioServices>();
  return services;
}

}  // namespace

// Returned by value, so a caller that keeps the pointer stays with the old services after a
// replacement.
std::shared_ptr<AudioServices> audio_services() { return installed_services(); }

void set_audio_services(std::shared_ptr<AudioServices> services) {
  installed_services() = services ? std::move(services) : std::make_shared<SilentAudioServices>();
}

}  // namespace corva::tidewell::core
