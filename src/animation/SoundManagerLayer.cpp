/*
 * Plays animation sounds through the engine's sound manager and hands out numbers in place of
 * instance pointers. A number stays in instances_ from play_loaded_sound until the sound is
 * released, fades out for good or is found finished by update. Calls with a number no longer there
 * do nothing, so callers may keep old ones.
 */
#include "animation/SoundManagerLayer.hpp"

#include "engine/SoundInstance.hpp"
#include "engine/SoundManager.hpp"

namespace corva::kite::a3d {

SoundManagerLayer::SoundManagerLayer(Kite::SoundManager& manager) : manager_(manager) {}

SoundManagerLayer::~SoundManagerLayer() {
  // Entries leave the map when they are released or handed to the manager, so each one still here
  // is owed exactly one Release.
  for (auto& [number, instance] : instances_) instance->Release();
}

std::int32_t SoundManagerLayer::load_sound_by_name(const std::string& base) {
  std::lock_guard<std::recursive_mutex> guard(lock_);
  return manager_.LoadSound(base);
}

void SoundManagerLayer::unload_sound(std::int32_t sound_id) {
  std::lock_guard<std::recursive_mutex> guard(lock_);
  if (sound_id >= 0) manager_.ReleaseSound(static_cast<unsigned>(sound_id));
}

// The manager has few channels: instances that have finished give theirs
// back before a new one is taken.
std::int32_t SoundManagerLayer::play_loaded_sound(std::int32_t sound_id, bool looping) {
  std::lock_guard<std::recursive_mutex> guard(lock_);
  // Takes the lock a second time on this thread, which is why the mutex is recursive.
  update();
  if (sound_id < 0) return 0;
  Kite::SoundInstance* instance = manager_.GetSoundInstance(static_cast<unsigned>(sound_id));
  if (instance == nullptr) return 0;
  instance->Play(looping, false);
  // Numbers only count up: after 1 and 2, releasing 1 still makes the next sound 3, so an old
  // number does not reach a newer sound. A failed start uses up no number, and 0 stays free to
  // mean failure.
  const std::int32_t number = next_instance_++;
  instances_[number] = instance;
  return number;
}

void SoundManagerLayer::release_sound(std::int32_t instance) {
  std::lock_guard<std::recursive_mutex> guard(lock_);
  const auto found = instances_.find(instance);
  if (found == instances_.end()) return;
  found->second->Stop();
  found->second->Release();
  instances_.erase(found);
}

void SoundManagerLayer::fade_in_sound(std::int32_t instance, double step) {
  std::lock_guard<std::recursive_mutex> guard(lock_);
  if (Kite::SoundInstance* sound = find(instance)) sound->FadeIn(step);
}

// A sound that stops when silent is the manager's from then on: it releases
// the channel itself, so the number is forgotten here at once.
void SoundManagerLayer::fade_out_sound(std::int32_t instance, bool stop_when_silent, double step) {
  std::lock_guard<std::recursive_mutex> guard(lock_);
  const auto found = instances_.find(instance);
  if (found == instances_.end()) return;
  // A fade that does not stop the sound keeps its entry, so it can be faded in again under the
  // same number.
  found->second->FadeOut(stop_when_silent, step, stop_when_silent);
  if (stop_when_silent) instances_.erase(found);
}

void SoundManagerLayer::set_sound_position(std::int32_t instance, float seconds) {
  std::lock_guard<std::recursive_mutex> guard(lock_);
  if (Kite::SoundInstance* sound = find(instance)) sound->SetPosition(seconds);
}

double SoundManagerLayer::sound_length(std::int32_t sound_id) {
  std::lock_guard<std::recursive_mutex> guard(lock_);
  return sound_id < 0 ? 0.0 : manager_.GetSoundLength(sound_id);
}

void SoundManagerLayer::update() {
  std::lock_guard<std::recursive_mutex> guard(lock_);
  for (auto it = instances_.begin(); it != instances_.end();) {
    if (it->second->IsPlaying()) {
      ++it;
      continue;
    }
    it->second->Release();
    // erase returns the following entry, which keeps the loop valid while it removes.
    it = instances_.erase(it);
  }
}

// Takes no lock itself; the caller must hold it for as long as it uses the pointer.
Kite::SoundInstance* SoundManagerLayer::find(std::int32_t instance) {
  const auto found = instances_.find(instance);
  return found == instances_.end() ? nullptr : found->second;
}

}  // namespace corva::kite::a3d
