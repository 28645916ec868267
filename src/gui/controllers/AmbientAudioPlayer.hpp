#pragma once

#include <memory>
#include <string>

namespace corva::tidewell::core {
class AudioServices;
}

namespace corva::tidewell::gui {

// Plays a level's list of ambient sounds and music pieces while the level
// runs, by the list's policy: "sequence" (one piece after another, with each
// piece's pause after it ends, round and round) or "random" (each piece on a
// schedule of its own). The list is a tree of properties: "type" at the list
// path, the pieces at "<list>/audio.00001" and on ("type" "sound" or "music",
// "path" under the data folder, "time_interval" and "start_delay_interval" as
// "min; max" seconds, "pause" seconds). The player only starts pieces; every
// piece it started stops when the player goes. Main thread only.
class AmbientAudioPlayer {
 public:
  AmbientAudioPlayer(std::string list_path, std::string property_manager_id);
  // The services every piece plays through (tests give their own).
  AmbientAudioPlayer(std::string list_path, std::string property_manager_id,
                     std::shared_ptr<core::AudioServices> services);
  ~AmbientAudioPlayer();
  AmbientAudioPlayer(const AmbientAudioPlayer&) = delete;
  AmbientAudioPlayer& operator=(const AmbientAudioPlayer&) = delete;

  // Reads the list once; a "sequence" list starts its first piece at once.
  // An unknown policy leaves the player silent and an entry of unknown type
  // is left out, each with a log record: a level never fails for its
  // ambient sound.
  void load();
  void update(float dt);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace corva::tidewell::gui
