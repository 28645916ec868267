#pragma once

#include <memory>

#include "core/AudioServices.hpp"
#include "core/AudioUnitBase.hpp"

namespace corva::tidewell::core {

// An ambient unit that plays a song; the music engine does its fading.
// A song that did not load makes every operation but is_playing do nothing.
class MusicAmbient : public AudioUnitBase {
 public:
  explicit MusicAmbient(std::shared_ptr<AudioServices> services = audio_services());
  // Stops the song.
  ~MusicAmbient() override;
  MusicAmbient(const MusicAmbient&) = delete;
  MusicAmbient& operator=(const MusicAmbient&) = delete;

  int load(const std::string& path) override;
  void unload() override;
  // The music engine needs no update.
  void update(float elapsed) override;
  bool play() override;
  void stop() override;
  void set_volume(float volume) override;
  void fade_out(double speed) override;
  bool is_playing() override;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace corva::tidewell::core
