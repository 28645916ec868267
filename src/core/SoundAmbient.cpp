/*
 * Plays one sound through the audio services and keeps two handles to it: load() sets the sound id
 * that play() needs, and play() sets the instance id that volume, fade and stop work on. A sound
 * id of -1 and an instance id of 0 mean none, and the calls that change an instance do nothing
 * then.
 */
#include "core/SoundAmbient.hpp"

namespace corva::tidewell::core {

struct SoundAmbient::Impl {
  std::shared_ptr<AudioServices> services;
  int sound_id = -1;
  int instance_id = 0;
  double fade_step = 0;
};

SoundAmbient::SoundAmbient(std::shared_ptr<AudioServices> services) : impl_(std::make_unique<Impl>()) {
  impl_->services = services ? std::move(services) : audio_services();
}

SoundAmbient::~SoundAmbient() { stop(); }

int SoundAmbient::load(const std::string& path) {
  impl_->sound_id = impl_->services->load_sound_by_name(path, true);
  return impl_->sound_id;
}

void SoundAmbient::unload() {
  if (impl_->sound_id != -1) {
    impl_->services->unload_sound(impl_->sound_id);
  }
}

void SoundAmbient::update(float) {
  if (impl_->fade_step <= 0 || impl_->instance_id == 0) {
    return;
  }
  // The elapsed time plays no part: with a step of 0.25, a volume of 1 goes to 0.75, 0.5 and 0.25,
  // and the fourth update releases the instance.
  const double volume = impl_->services->sound_instance_volume(impl_->instance_id) - impl_->fade_step;
  if (volume <= 0) {
    impl_->services->release_sound(impl_->instance_id);
  } else {
    impl_->services->set_sound_instance_level(impl_->instance_id, volume);
  }
}

bool SoundAmbient::play() {
  impl_->instance_id = impl_->services->play_loaded_sound(impl_->sound_id, false);
  return impl_->instance_id != 0;
}

void SoundAmbient::stop() {
  if (impl_->instance_id != 0) {
    impl_->services->release_sound(impl_->instance_id);
  }
}

void SoundAmbient::set_volume(float volume) {
  if (impl_->instance_id != 0) {
    impl_->services->set_sound_instance_volume(impl_->instance_id, volume_percentage(volume));
  }
}

void SoundAmbient::fade_out(double step) { impl_->fade_step = step; }

bool SoundAmbient::is_playing() { return impl_->services->is_sound_instance_playing(impl_->instance_id); }

}  // namespace corva::tidewell::core
