#pragma once

// Sound fixtures of the suites that play sounds: WAVE files written in
// memory, and a world in which sounds are heard through the offline audio
// driver, with a manual clock and a current folder of its own.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/ManualClock.hpp"
#include "platform/OfflineAudioDriver.hpp"
#include "platform/direct_sound.hpp"
#include "support/TempFolder.hpp"

namespace test_support {

// Interleaved 16-bit samples as bytes.
std::string Pcm16(const std::vector<std::int16_t>& samples);

// A RIFF WAVE file: a "fmt " chunk (unless fmtTag is 0) and the data chunk,
// with the chunks of `before` (already encoded, id and size included) between them.
std::string WaveFile(int channels, int rate, int bits, const std::string& data, const std::string& before = "",
                     int fmtTag = 1);
// One chunk, padded as RIFF lays it out unless told not to.
std::string Chunk(const char* id, const std::string& body, bool pad = true);

// The offline driver installed, a manual clock, a fresh current folder and a
// fresh archive interface, for as long as it lives.
class SoundWorld {
 public:
  SoundWorld();
  ~SoundWorld();
  SoundWorld(const SoundWorld&) = delete;
  SoundWorld& operator=(const SoundWorld&) = delete;

  platform::OfflineAudioDriver& audio() { return audio_; }
  platform::ManualClock& clock() { return clock_; }
  const std::string& folder() const { return folder_.path(); }
  std::string file(const std::string& name) const { return folder_.file(name); }
  // Writes a file below the current folder.
  void Write(const std::string& name, const std::string& bytes) const;

 private:
  platform::OfflineAudioDriver audio_;
  platform::ManualClock clock_;
  TempFolder folder_;
  std::string previousFolder_;
};

// A window handle for the sound manager; nothing looks inside it.
platform::WindowObject* TestWindow();

// Left and right channels of rendered output.
std::vector<std::int16_t> Channel(const std::vector<std::int16_t>& stereo, int side);
// Whether any sample is not 0.
bool IsAudible(const std::vector<std::int16_t>& samples);

}  // namespace test_support
