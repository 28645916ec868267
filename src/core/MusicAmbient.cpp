/*
 * Plays one song through the audio services, which know it by the id that load() stores. While the
 * id is -1, the methods that test has_song() do nothing; is_playing() has no such test and passes
 * the id on as it is.
 */
#include "core/MusicAmbient.hpp"

namespace corva::tidewell::core {

struct MusicAmbient::Impl {
  bool has_song() const { return song_id != -1; }

  std::shared_ptr<AudioServices> services;
  int song_id = -1;
};

MusicAmbient::MusicAmbient(std::shared_ptr<AudioServices> services) : impl_(std::make_unique<Impl>()) {
  // Null is replaced by audio_services(), so the other methods use services without testing it.
  impl_->services = services ? std::move(services) : audio_services();
}

// The body runs before impl_ is destroyed, so stop() can still reach the services.
MusicAmbient::~MusicAmbient() { stop(); }

int MusicAmbient::load(const std::string& path) {
  impl_->song_id = impl_->services->load_music(path);
  return impl_->song_id;
}

void MusicAmbient::unload() {
  if (impl_->has_song()) {
    impl_->services->unload_music(impl_->song_id);
  }
}

void MusicAmbient::update(float) {}

bool MusicAmbient::play() {
  if (!impl_->has_song()) {
    return false;
  }
  impl_->services->play_music(impl_->song_id, 0, true);
  return true;
}

void MusicAmbient::stop() {
  if (impl_->has_song()) {
    impl_->services->stop_music(impl_->song_id);
  }
}

void MusicAmbient::set_volume(float volume) {
  if (impl_->has_song()) {
    impl_->services->set_song_volume(impl_->song_id, volume_percentage(volume));
  }
}

void MusicAmbient::fade_out(double speed) {
  if (impl_->has_song()) {
    impl_->services->fade_out_music(impl_->song_id, true, speed);
  }
}

bool MusicAmbient::is_playing() { return impl_->services->is_music_playing(impl_->song_id); }

}  // namespace corva::tidewell::core
