/*
 * Mixes the attached sources into 16-bit stereo and runs a driver for as long as there are any.
 * The first attachment chooses and starts the driver, which obtains its samples through
 * render_audio(), and detaching the last source stops it. The source list and the accumulator are
 * used under audio_lock(), while the volume is atomic and needs no lock.
 */
#include "platform/audio_output.hpp"

#include <emmintrin.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <utility>
#include <vector>

#include "platform/sdl_audio_driver.hpp"

namespace platform {

namespace {

struct Output {
  AudioDriver* installed = nullptr;
  std::unique_ptr<AudioDriver> sdl;  // made when no driver is installed
  // Kept apart from the installed driver, so that the one stopped is the one that was started,
  // even if another has been installed since.
  AudioDriver* running = nullptr;
  std::vector<AudioSource*> sources;
  std::vector<std::int32_t> accumulator;
  std::atomic<std::uint32_t> waveVolume{65535};
};

Output& output() {
  static Output instance;
  return instance;
}

AudioDriver* driver_to_start(Output& out) {
  if (out.installed) return out.installed;
  if (!out.sdl) out.sdl = make_sdl_audio_driver();
  return out.sdl.get();
}

// Takes 64 bits because a 32-bit sum times the volume can exceed 32 bits.
std::int16_t clipped(std::int64_t value) {
  return static_cast<std::int16_t>(std::clamp<std::int64_t>(value, -32768, 32767));
}

// At full wave volume the output is the mix clipped to 16 bits: eight
// samples at a time by the saturating pack, which clips as clipped() does.
void clip_into(const std::int32_t* mix, std::int16_t* samples, std::size_t count) {
  std::size_t i = 0;
  // Of 20 samples, two rounds here take 16 and the loop below takes the last 4. The unaligned
  // loads and store ask nothing of the buffers' addresses.
  for (; i + 8 <= count; i += 8) {
    const __m128i low = _mm_loadu_si128(reinterpret_cast<const __m128i*>(mix + i));
    const __m128i high = _mm_loadu_si128(reinterpret_cast<const __m128i*>(mix + i + 4));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(samples + i), _mm_packs_epi32(low, high));
  }
  for (; i < count; ++i) samples[i] = clipped(mix[i]);
}

}  // namespace

std::recursive_mutex& audio_lock() {
  static std::recursive_mutex lock;
  return lock;
}

AudioDriver* install_audio_driver(AudioDriver* driver) {
  Output& out = output();
  AudioDriver* previous = out.installed;
  out.installed = driver;
  return previous;
}

bool attach_audio_source(AudioSource* source) {
  Output& out = output();
  if (!out.running) {
    AudioDriver* driver = driver_to_start(out);
    // After a failed start no driver is marked as running and the source is not added, so a later
    // attachment tries again.
    if (!driver->start()) return false;
    out.running = driver;
  }
  std::lock_guard<std::recursive_mutex> lock(audio_lock());
  // Duplicates are not filtered: a source attached twice is mixed twice and needs two detachments.
  out.sources.push_back(source);
  return true;
}

void detach_audio_source(AudioSource* source) {
  Output& out = output();
  {
    std::lock_guard<std::recursive_mutex> lock(audio_lock());
    const auto found = std::find(out.sources.begin(), out.sources.end(), source);
    // An unknown source leaves the driver as it is.
    if (found == out.sources.end()) return;
    out.sources.erase(found);
    if (!out.sources.empty()) return;
  }
  // Stopped outside the lock: a device may wait for a mix that waits for the lock.
  AudioDriver* running = std::exchange(out.running, nullptr);
  if (running) running->stop();
}

void render_audio(std::int16_t* samples, std::size_t frames) {
  Output& out = output();
  std::lock_guard<std::recursive_mutex> lock(audio_lock());
  out.accumulator.assign(frames * 2, 0);
  // Mixing holds the lock that detaching takes, so once another thread's detach_audio_source() has
  // removed a source, no mix still uses it.
  for (AudioSource* source : out.sources) source->mix(out.accumulator.data(), frames);
  const std::int64_t volume = out.waveVolume.load();
  if (volume == 65535) return clip_into(out.accumulator.data(), samples, frames * 2);
  for (std::size_t i = 0; i < frames * 2; ++i) {
    const std::int64_t value = out.accumulator[i];
    // Scaled before clipping, so a loud sum can come back into range: 40000 at volume 32768 gives
    // 20000, where clipping first would give 16383.
    samples[i] = clipped(value * volume / 65535);
  }
}

std::uint32_t wave_output_volume() { return output().waveVolume.load(); }

// The limit keeps the volume from amplifying the mix.
void set_wave_output_volume(std::uint32_t value) { output().waveVolume.store(std::min<std::uint32_t>(value, 65535)); }

}  // namespace platform
