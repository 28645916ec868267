#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/PakInterface.hpp"
#include "platform/ManualClock.hpp"
#include "platform/direct_sound.hpp"
#include "platform/OfflineAudioDriver.hpp"
#include "support/TempFolder.hpp"

// Fixtures of the media tests: sound files written by hand, Ogg files from the
// encoder program, a tracker module, and a test world with the offline audio
// driver, a manual clock and its own current folder.
namespace media_test {

// Little-endian fields, appended.
void PutU16(std::string& out, std::uint32_t value);
void PutU32(std::string& out, std::uint32_t value);
void PutU32BigEndian(std::string& out, std::uint32_t value);

// Interleaved 16-bit samples as bytes.
std::string Pcm16(const std::vector<std::int16_t>& samples);

// A RIFF WAVE file: a "fmt " chunk (unless fmtTag is 0) and the data chunk,
// with the chunks of `before` (already encoded, id and size included) between them.
std::string WaveFile(int channels, int rate, int bits, const std::string& data, const std::string& before = "",
                     int fmtTag = 1);
// One chunk, padded as RIFF lays it out unless told not to.
std::string Chunk(const char* id, const std::string& body, bool pad = true);

// A Sun/NeXT audio file.
std::string AuFile(std::uint32_t encoding, int rate, int channels, const std::string& data,
                   std::uint32_t dataSize = 0xFFFFFFFFu, std::uint32_t offset = 24);

// Writes an Ogg Vorbis sine tone with the encoder program; true on success.
bool WriteOgg(const std::string& path, int channels, int rate, int frames, double frequency);

// A 4-channel ProTracker module of one pattern at speed 1 whose first row
// starts a looping square-wave sample: 64 ticks of 20 ms, 1.28 s in all.
std::string TrackerModule();
inline constexpr double trackerModuleSeconds = 1.28;

// The committed MP3 fixture's bytes (see fixtures/README.md).
std::string Mp3Fixture();

// The test world: the offline driver installed, a manual clock, a fresh
// current folder and a fresh archive interface.
class MediaWorld {
 public:
  MediaWorld();
  ~MediaWorld();
  MediaWorld(const MediaWorld&) = delete;
  MediaWorld& operator=(const MediaWorld&) = delete;

  platform::OfflineAudioDriver& audio() { return audio_; }
  platform::ManualClock& clock() { return clock_; }
  const std::string& folder() const { return folder_.path(); }
  std::string file(const std::string& name) const { return folder_.file(name); }
  // Writes a file below the current folder.
  void Write(const std::string& name, const std::string& bytes) const;

 private:
  platform::OfflineAudioDriver audio_;
  platform::ManualClock clock_;
  test_support::TempFolder folder_;
  std::string previousFolder_;
};

// A window handle for the sound manager; nothing looks inside it.
platform::WindowObject* TestWindow();

// Left and right channels of rendered output.
std::vector<std::int16_t> Channel(const std::vector<std::int16_t>& stereo, int side);
// Whether any sample is not 0.
bool IsAudible(const std::vector<std::int16_t>& samples);

}  // namespace media_test
