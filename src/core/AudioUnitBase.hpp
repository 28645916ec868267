#pragma once

#include <string>

namespace corva::tidewell::core {

// One background sound or song of a beach, as the ambient audio player drives
// it: loaded once with its path, then played, stopped, faded and asked.
// Units are held by shared pointer.
class AudioUnitBase {
 public:
  virtual ~AudioUnitBase() = default;

  // Answers the id obtained (-1 when nothing loaded).
  virtual int load(const std::string& path) = 0;
  virtual void unload() = 0;
  virtual void update(float elapsed) = 0;
  // True when playing started.
  virtual bool play() = 0;
  virtual void stop() = 0;
  // From 0 to 1; values outside are cut to that range.
  virtual void set_volume(float volume) = 0;
  virtual void fade_out(double speed) = 0;
  virtual bool is_playing() = 0;
};

// The volume as a whole percentage: cut to 0 to 1, times 100, rounded half up.
int volume_percentage(float volume);

}  // namespace corva::tidewell::core
