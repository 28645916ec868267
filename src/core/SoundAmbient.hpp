#pragma once

#include <memory>

#include "core/AudioServices.hpp"
#include "core/AudioUnitBase.hpp"

namespace corva::tidewell::core {

// An ambient unit that plays a sound effect of its own. Its fade-out takes
// the step off the instance's volume at every update, so a fade lasts a
// number of updates; the instance is released when the volume reaches 0.
class SoundAmbient : public AudioUnitBase {
 public:
  explicit SoundAmbient(std::shared_ptr<AudioServices> services = audio_services());
  // Releases a playing instance; the loaded sound stays loaded.
  ~SoundAmbient() override;
  SoundAmbient(const SoundAmbient&) = delete;
  SoundAmbient& operator=(const SoundAmbient&) = delete;

  // Loads the sound anew, even when its name is cached.
  int load(const std::string& path) override;
  void unload() override;
  void update(float elapsed) override;
  bool play() override;
  void stop() override;
  void set_volume(float volume) override;
  void fade_out(double step) override;
  bool is_playing() override;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace corva::tidewell::core
