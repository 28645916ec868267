#pragma once

#include <cstddef>
#include <cstdint>
#include <mutex>

// The process's one audio output: every sound and every song is a source
// mixed into it. The output is 44100 Hz, stereo, signed 16-bit; a driver
// hands the mixed frames to a device (SDL's audio) or to a test that asks for
// them (OfflineAudioDriver). The system mixer is never touched: its
// wave-output volume is a value of this output that scales what it gives.
namespace platform {

inline constexpr int audio_output_rate = 44100;

// Something that sounds: adds its next frames to the output.
class AudioSource {
 public:
  virtual ~AudioSource() = default;
  // Adds `frames` stereo frames (left and right interleaved, on the 16-bit
  // scale, not yet clipped) to accumulator. Called with audio_lock held.
  virtual void mix(std::int32_t* accumulator, std::size_t frames) = 0;
};

// Delivers the output: once started, it asks render_audio for frames, from
// whatever thread it plays on.
class AudioDriver {
 public:
  virtual ~AudioDriver() = default;
  // False when the device cannot play.
  virtual bool start() = 0;
  virtual void stop() = 0;
};

// Installs the driver that the output starts from now on (null: SDL's audio
// device) and returns the one installed before. Only while no source is attached.
AudioDriver* install_audio_driver(AudioDriver* driver);

// The first source attached starts the driver; false (and nothing attached)
// when it cannot start. The last source detached stops it. Main thread only.
bool attach_audio_source(AudioSource* source);
void detach_audio_source(AudioSource* source);

// Fills out with `frames` interleaved stereo frames of the mixed output.
void render_audio(std::int16_t* out, std::size_t frames);

// The lock held while the output mixes; sources take it for every change of
// what they play, so the driver's thread never sees half a change.
std::recursive_mutex& audio_lock();

// The wave-output volume, 0..65535 as the mixer's volume control gives it;
// 65535 at start. Everything the output gives is scaled by it.
std::uint32_t wave_output_volume();
void set_wave_output_volume(std::uint32_t value);

// A 16-bit sample times a gain of at most 1 (65536, in 1/65536 units),
// rounded toward minus infinity: the one scaling step of every source. The
// product of the two fits 32 bits.
inline std::int32_t scaled_sample(std::int32_t sample, std::int32_t gain) { return (sample * gain) >> 16; }

}  // namespace platform
