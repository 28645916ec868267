/*
 * Plays static PCM buffers through a software mixer. DirectSoundCreate attaches a SoundDevice to
 * the audio output, which pulls sound through its mix; SoundVoice::Mix then picks a MixFrames
 * instance by sample format and adds resampled frames to a 32-bit accumulator. The buffer calls
 * touch only the voice's fields, under audio_lock, so a change is heard from the next mixing pass.
 * A buffer registers its voice when constructed and removes it when destroyed, and shares
 * ownership of the device, so it may outlive the IDirectSound that made it. A buffer without a
 * voice is the primary buffer, which just keeps a format.
 */
#include "platform/direct_sound.hpp"

#include <emmintrin.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <mutex>
#include <new>
#include <vector>

#include "platform/audio_output.hpp"

namespace platform {

// The memory of a static buffer, shared by the buffer and its duplicates.
struct SoundMemory {
  WAVEFORMATEX format;
  std::vector<std::uint8_t> bytes;
  // Rounds down, so trailing bytes short of a whole frame are not played: 7 bytes of 16-bit stereo
  // are 1 frame. Needs a nonzero nBlockAlign, which IsPlayableFormat ensures.
  std::uint32_t frames() const { return static_cast<std::uint32_t>(bytes.size() / format.nBlockAlign); }
};

// One buffer's playing state. Changed under audio_lock.
struct SoundVoice {
  std::shared_ptr<SoundMemory> memory;
  std::uint64_t position = 0;  // frames, 32.32 fixed point
  // Must be set before the voice plays: MixFrames divides by the step it derives from this.
  std::uint32_t frequency = 0;
  std::int32_t volume = 0;
  std::int32_t pan = 0;
  // Derived from volume and pan by UpdateGains; 65536 is full level and matches the zero defaults
  // above.
  std::int32_t gainLeft = 65536;
  std::int32_t gainRight = 65536;
  bool playing = false;
  bool looping = false;

  // Must follow every change of volume or pan, as the mixer reads only the gains. The favoured
  // side keeps the plain volume: volume -600 with pan 1000 gives the left -1600 (gain 10387) and
  // the right -600 (gain 32846).
  void UpdateGains() {
    // A pan to the right takes level off the left channel, and the other way round.
    gainLeft = gain_of_millibels(volume - std::max(0, pan));
    gainRight = gain_of_millibels(volume - std::max(0, -pan));
  }
  void Mix(std::int32_t* accumulator, std::size_t frames);
};

// The device as a source of the audio output: the sum of its playing voices.
struct SoundDevice final : AudioSource {
  // Not owned: each buffer adds its voice and must erase it before the voice is freed.
  std::vector<SoundVoice*> voices;
  bool attached = false;

  // Takes no lock itself, yet moves positions and clears playing flags that the buffer calls
  // change under audio_lock, so it has to run with that lock held.
  void mix(std::int32_t* accumulator, std::size_t frames) override {
    for (SoundVoice* voice : voices)
      if (voice->playing) voice->Mix(accumulator, frames);
  }
};

namespace {

// The sample of one channel of a frame, on the 16-bit scale.
template <int Bits>
std::int32_t SampleAt(const std::uint8_t* frame, int channel) {
  if constexpr (Bits == 8) {
    // 8-bit PCM is unsigned with silence at 128: 0 becomes -32768, 128 becomes 0 and 255 becomes
    // 32512.
    return (static_cast<std::int32_t>(frame[channel]) - 128) * 256;
  } else {
    // Little-endian PCM on a little-endian machine: one 16-bit load.
    static_assert(std::endian::native == std::endian::little);
    std::int16_t sample;
    // A copy instead of a pointer cast, so the byte memory needs no alignment and no aliasing rule
    // is broken.
    std::memcpy(&sample, frame + channel * 2, sizeof sample);
    return sample;
  }
}

// The position between two frames in 1/32768 units: small enough that a
// difference of two 16-bit samples times it fits 32 bits.
std::int32_t FractionOf(std::uint64_t position) { return static_cast<std::int32_t>((position >> 17) & 0x7FFF); }

// Linear interpolation from s0 toward s1.
std::int32_t Between(std::int32_t s0, std::int32_t s1, std::int32_t fraction) { return s0 + (((s1 - s0) * fraction) >> 15); }

// The largest gain MixStereoPairs takes: split in two halves, each must be a
// signed 16-bit factor.
constexpr std::int32_t kMaxPairedGain = 65534;

// Resampled stereo 16-bit frames, two at a time, each with a next frame in the
// memory: SSE2 multiplies and adds pairs of 16-bit values exactly. Between's
// s0 + (((s1 − s0) × f) >> 15) is (s0 × (32767 − f) + s1 × f + s0) >> 15, and a
// gain g is g / 2 + (g − g / 2), so the products are those of the frame-by-frame
// loop. Answers the frames mixed: an even number, at most run.
std::size_t MixStereoPairs(const std::uint8_t* bytes, std::int32_t* out, std::uint64_t position, std::uint64_t step,
                           std::size_t run, std::int32_t left, std::int32_t right) {
  // The two halves add up to the gain even when it is odd: 10387 splits into 5193 and 5194. At
  // 65536 a half would be 32768, one more than a signed 16-bit factor holds.
  const auto half = [](std::int32_t gain, bool upper) {
    return static_cast<std::int16_t>(upper ? gain - gain / 2 : gain / 2);
  };
  const __m128i gains = _mm_setr_epi16(half(left, false), half(left, true), half(right, false), half(right, true),
                                       half(left, false), half(left, true), half(right, false), half(right, true));
  // Packs the weight of s0 in the low half and that of s1 in the high half, the order in which the
  // samples lie in pairs. Halfway between frames the fraction is 16384, giving 0x40003FFF.
  const auto weights = [](std::uint64_t at) {
    const auto fraction = static_cast<std::int32_t>(FractionOf(at));
    return fraction << 16 | (32767 - fraction);
  };
  std::size_t done = 0;
  // An odd last frame of the run is left to the caller's loop. position is a copy, so the caller
  // advances its own by the frames answered.
  for (; done + 2 <= run; done += 2, position += 2 * step) {
    const std::uint64_t second = position + step;
    // Each load: a frame and the next, left and right of each.
    const __m128i frames = _mm_unpacklo_epi64(
        _mm_loadl_epi64(reinterpret_cast<const __m128i*>(bytes + (position >> 32) * 4)),
        _mm_loadl_epi64(reinterpret_cast<const __m128i*>(bytes + (second >> 32) * 4)));
    // Per frame: left and its next, right and its next.
    const __m128i pairs =
        _mm_shufflehi_epi16(_mm_shufflelo_epi16(frames, _MM_SHUFFLE(3, 1, 2, 0)), _MM_SHUFFLE(3, 1, 2, 0));
    const int first = weights(position), next = weights(second);
    const __m128i fractions = _mm_setr_epi32(first, first, next, next);
    // Sign-extends the low half of every lane, which is s0. The two weights add up to 32767, not
    // 32768, and adding s0 once more makes up the difference.
    const __m128i starts = _mm_srai_epi32(_mm_slli_epi32(pairs, 16), 16);
    const __m128i between = _mm_srai_epi32(_mm_add_epi32(_mm_madd_epi16(pairs, fractions), starts), 15);
    const __m128i narrow = _mm_packs_epi32(between, between);  // every value within 16 bits already
    // Doubling each sample lets one multiply-add apply both gain halves to it, which yields sample
    // × gain in 32 bits before the shift.
    const __m128i scaled = _mm_srai_epi32(_mm_madd_epi16(_mm_unpacklo_epi16(narrow, narrow), gains), 16);
    auto* sums = reinterpret_cast<__m128i*>(out + 2 * done);
    _mm_storeu_si128(sums, _mm_add_epi32(_mm_loadu_si128(sums), scaled));
  }
  return done;
}

// Mixes from the voice's position until the output is full or the voice has
// played its last frame; answers the output frames filled.
template <int Channels, int Bits>
std::size_t MixFrames(SoundVoice& voice, std::int32_t* __restrict out, std::size_t frames) {
  const SoundMemory& memory = *voice.memory;
  // Samples are only read and the output only written: the compiler may keep them apart.
  const std::uint8_t* __restrict bytes = memory.bytes.data();
  const std::uint32_t count = memory.frames();
  constexpr std::uint32_t align = Channels * Bits / 8;  // the format's block align
  // Source frames per output frame in 32.32 fixed point; a voice at half the output rate steps by
  // 0x80000000. The largest frequency, 200000, stays well within 64 bits after the shift.
  const std::uint64_t step = (static_cast<std::uint64_t>(voice.frequency) << 32) / audio_output_rate;
  const std::int32_t left = voice.gainLeft, right = voice.gainRight;
  constexpr int second = Channels - 1;  // a mono voice gives its one channel to both sides
  std::uint64_t position = voice.position;
  std::size_t done = 0;
  // The fraction must be zero too: a voice whose frequency was changed while playing may stand
  // between two frames and still needs interpolation.
  if (step == (1ull << 32) && (position & 0xFFFFFFFFu) == 0) {
    // At the output's own rate every output frame is one source frame.
    std::uint32_t index = static_cast<std::uint32_t>(position >> 32);
    // Relies on Mix having brought the position below the end; otherwise the subtraction would
    // wrap around.
    const std::size_t run = std::min<std::size_t>(frames, count - index);
    const std::uint8_t* frame = bytes + static_cast<std::size_t>(index) * align;
    for (; done < run; ++done, frame += align) {
      out[2 * done] += scaled_sample(SampleAt<Bits>(frame, 0), left);
      out[2 * done + 1] += scaled_sample(SampleAt<Bits>(frame, second), right);
    }
    voice.position = position + (static_cast<std::uint64_t>(done) << 32);
    return done;
  }
  // Up to the last frame every frame has a next one: no bounds to check.
  const std::uint64_t lastFrame = static_cast<std::uint64_t>(count - 1) << 32;
  // Counts the output frames whose position lies strictly before the last source frame, rounding
  // up. With 4 source frames, position 0 and a step of 0.75, the answer is 4: positions 0, 0.75,
  // 1.5 and 2.25; the next one, 3.0, has no following frame in memory.
  const std::size_t run =
      position < lastFrame ? static_cast<std::size_t>(std::min<std::uint64_t>(frames, (lastFrame - position + step - 1) / step)) : 0;
  if constexpr (Channels == 2 && Bits == 16) {
    // A channel at full level has gain 65536 and fails this test, so such a voice goes through the
    // plain loop below.
    if (left <= kMaxPairedGain && right <= kMaxPairedGain) {
      done = MixStereoPairs(bytes, out, position, step, run, left, right);
      position += done * step;
    }
  }
  for (; done < run; ++done, position += step) {
    const std::uint8_t* a = bytes + static_cast<std::size_t>(position >> 32) * align;
    const std::int32_t fraction = FractionOf(position);
    const std::int32_t l0 = SampleAt<Bits>(a, 0), l1 = SampleAt<Bits>(a + align, 0);
    const std::int32_t r0 = SampleAt<Bits>(a, second), r1 = SampleAt<Bits>(a + align, second);
    out[2 * done] += scaled_sample(Between(l0, l1, fraction), left);
    out[2 * done + 1] += scaled_sample(Between(r0, r1, fraction), right);
  }
  // Handles the last source frame, where the following one has to be chosen: the first frame when
  // looping, so the seam is interpolated as well, or the same frame again when not, which holds
  // its level.
  for (; done < frames; ++done, position += step) {
    const std::uint32_t index = static_cast<std::uint32_t>(position >> 32);
    if (index >= count) break;
    const std::uint32_t next = index + 1 < count ? index + 1 : (voice.looping ? 0 : index);
    const std::int32_t fraction = FractionOf(position);
    const std::uint8_t* a = bytes + static_cast<std::size_t>(index) * align;
    const std::uint8_t* b = bytes + static_cast<std::size_t>(next) * align;
    out[2 * done] += scaled_sample(Between(SampleAt<Bits>(a, 0), SampleAt<Bits>(b, 0), fraction), left);
    out[2 * done + 1] += scaled_sample(Between(SampleAt<Bits>(a, second), SampleAt<Bits>(b, second), fraction), right);
  }
  // May lie past the end by part of a step or more; Mix needs that excess to continue a loop at
  // the right point.
  voice.position = position;
  return done;
}

using FrameMixer = std::size_t (*)(SoundVoice&, std::int32_t*, std::size_t);

// Anything but mono is taken as stereo and anything but 8 bits as 16, so the format must have
// passed IsPlayableFormat.
FrameMixer MixerFor(const WAVEFORMATEX& format) {
  if (format.nChannels == 1) return format.wBitsPerSample == 8 ? &MixFrames<1, 8> : &MixFrames<1, 16>;
  return format.wBitsPerSample == 8 ? &MixFrames<2, 8> : &MixFrames<2, 16>;
}

// The block align has to agree with channels and bits because MixFrames steps by its own
// compile-time value while frame counts and byte positions use nBlockAlign. The rate limits are
// those of SetFrequency, so a return to the original rate is accepted.
bool IsPlayableFormat(const WAVEFORMATEX& format) {
  return format.wFormatTag == WAVE_FORMAT_PCM && (format.nChannels == 1 || format.nChannels == 2) &&
         (format.wBitsPerSample == 8 || format.wBitsPerSample == 16) &&
         format.nBlockAlign == format.nChannels * format.wBitsPerSample / 8 &&
         format.nSamplesPerSec >= DSBFREQUENCY_MIN && format.nSamplesPerSec <= DSBFREQUENCY_MAX;
}

using AudioLock = std::lock_guard<std::recursive_mutex>;

}  // namespace

// Calls the frame mixer until the output is full, going round once for each pass through a looping
// buffer. As the position is below the end at each call, at least one frame is filled and the loop
// ends. A voice that runs out exactly as the output fills is marked stopped only in the next pass.
void SoundVoice::Mix(std::int32_t* accumulator, std::size_t frames) {
  const FrameMixer mixFrames = MixerFor(memory->format);
  const std::uint64_t end = static_cast<std::uint64_t>(memory->frames()) << 32;
  while (frames > 0) {
    if (position >= end) {
      if (!looping || end == 0) {
        // The rewind makes a later Play start from the beginning.
        playing = false;
        position = 0;
        return;
      }
      // The remainder keeps the overshoot: with 4 frames, position 4.5 resumes at 0.5. A short
      // buffer with a large step can overshoot by several lengths, which a single subtraction
      // would not undo.
      position %= end;
    }
    const std::size_t done = mixFrames(*this, accumulator, frames);
    accumulator += 2 * done;
    frames -= done;
  }
}

// Level 0 gives 65536 and -2000 gives 6554. Volume and pan together can fall below the minimum, as
// -6000 with pan 5000 does on the left, and then the channel is silent.
std::int32_t gain_of_millibels(std::int32_t level) {
  if (level <= DSBVOLUME_MIN) return 0;
  return static_cast<std::int32_t>(std::lround(65536.0 * std::pow(10.0, level / 2000.0)));
}

// ---- Buffers ---------------------------------------------------------------

IDirectSoundBuffer::IDirectSoundBuffer(std::shared_ptr<SoundDevice> device, std::shared_ptr<SoundVoice> voice)
    : device_(std::move(device)), voice_(std::move(voice)) {
  if (!voice_) return;
  // The mixer walks this list, which may move in memory as it grows.
  AudioLock lock(audio_lock());
  device_->voices.push_back(voice_.get());
}

// The voice leaves the device's list before the members are destroyed, so the mixer cannot reach a
// freed voice. The constructor added it once, so the search finds it.
IDirectSoundBuffer::~IDirectSoundBuffer() {
  if (!voice_) return;
  AudioLock lock(audio_lock());
  auto& voices = device_->voices;
  voices.erase(std::find(voices.begin(), voices.end(), voice_.get()));
}

std::uint32_t IDirectSoundBuffer::AddRef() { return ++references_; }

std::uint32_t IDirectSoundBuffer::Release() {
  // Kept in a local, since the member is gone after the delete.
  const std::uint32_t left = --references_;
  if (left == 0) delete this;
  return left;
}

// The looping bit is reported only together with playing, although the voice remembers its looping
// flag after Stop. The primary buffer reports 0.
HRESULT IDirectSoundBuffer::GetStatus(std::uint32_t* status) {
  if (!status) return DSERR_INVALIDPARAM;
  AudioLock lock(audio_lock());
  *status = voice_ && voice_->playing ? DSBSTATUS_PLAYING | (voice_->looping ? DSBSTATUS_LOOPING : 0) : 0;
  return DS_OK;
}

HRESULT IDirectSoundBuffer::GetFormat(WAVEFORMATEX* format, std::uint32_t size, std::uint32_t* written) {
  const WAVEFORMATEX& own = voice_ ? voice_->memory->format : primaryFormat_;
  // The record's fields lie back to back as in the 18 bytes of the original.
  static_assert(offsetof(WAVEFORMATEX, cbSize) == 16);
  // Not sizeof, which is 20 here because the 4-byte fields pad the record's end. A smaller size
  // copies just the leading fields.
  const std::uint32_t copied = std::min<std::uint32_t>(size, 18);
  if (format) std::memcpy(format, &own, copied);
  if (written) *written = copied;
  return DS_OK;
}

// The format is only stored for GetFormat to answer; mixing goes on at audio_output_rate.
HRESULT IDirectSoundBuffer::SetFormat(const WAVEFORMATEX* format) {
  if (voice_) return DSERR_INVALIDCALL;
  if (!format || !IsPlayableFormat(*format)) return DSERR_INVALIDPARAM;
  primaryFormat_ = *format;
  return DS_OK;
}

HRESULT IDirectSoundBuffer::GetFrequency(std::uint32_t* frequency) {
  if (!voice_) return DSERR_INVALIDCALL;
  if (!frequency) return DSERR_INVALIDPARAM;
  AudioLock lock(audio_lock());
  *frequency = voice_->frequency;
  return DS_OK;
}

HRESULT IDirectSoundBuffer::SetFrequency(std::uint32_t frequency) {
  if (!voice_) return DSERR_INVALIDCALL;
  // Resolved before the range check, which would refuse the value 0.
  if (frequency == DSBFREQUENCY_ORIGINAL) frequency = voice_->memory->format.nSamplesPerSec;
  if (frequency < DSBFREQUENCY_MIN || frequency > DSBFREQUENCY_MAX) return DSERR_INVALIDPARAM;
  AudioLock lock(audio_lock());
  voice_->frequency = frequency;
  return DS_OK;
}

HRESULT IDirectSoundBuffer::GetVolume(std::int32_t* volume) {
  if (!voice_) return DSERR_INVALIDCALL;
  if (!volume) return DSERR_INVALIDPARAM;
  AudioLock lock(audio_lock());
  *volume = voice_->volume;
  return DS_OK;
}

HRESULT IDirectSoundBuffer::SetVolume(std::int32_t volume) {
  if (!voice_) return DSERR_INVALIDCALL;
  if (volume < DSBVOLUME_MIN || volume > DSBVOLUME_MAX) return DSERR_INVALIDPARAM;
  AudioLock lock(audio_lock());
  voice_->volume = volume;
  voice_->UpdateGains();
  return DS_OK;
}

HRESULT IDirectSoundBuffer::GetPan(std::int32_t* pan) {
  if (!voice_) return DSERR_INVALIDCALL;
  if (!pan) return DSERR_INVALIDPARAM;
  AudioLock lock(audio_lock());
  *pan = voice_->pan;
  return DS_OK;
}

HRESULT IDirectSoundBuffer::SetPan(std::int32_t pan) {
  if (!voice_) return DSERR_INVALIDCALL;
  if (pan < DSBPAN_LEFT || pan > DSBPAN_RIGHT) return DSERR_INVALIDPARAM;
  AudioLock lock(audio_lock());
  voice_->pan = pan;
  voice_->UpdateGains();
  return DS_OK;
}

// Starts from the current position, so it resumes after Stop. On a voice already playing it only
// replaces the looping flag.
HRESULT IDirectSoundBuffer::Play(std::uint32_t, std::uint32_t, std::uint32_t flags) {
  if (!voice_) return DSERR_INVALIDCALL;
  AudioLock lock(audio_lock());
  voice_->playing = true;
  voice_->looping = (flags & DSBPLAY_LOOPING) != 0;
  return DS_OK;
}

// Leaves the position alone; to start over, the caller also sets the position to 0.
HRESULT IDirectSoundBuffer::Stop() {
  if (!voice_) return DSERR_INVALIDCALL;
  AudioLock lock(audio_lock());
  voice_->playing = false;
  return DS_OK;
}

// Both cursors are the next frame to be mixed, in bytes and without its fraction. They advance by
// whole mixing passes, not steadily with time.
HRESULT IDirectSoundBuffer::GetCurrentPosition(std::uint32_t* play, std::uint32_t* write) {
  if (!voice_) return DSERR_INVALIDCALL;
  AudioLock lock(audio_lock());
  const std::uint32_t bytes = static_cast<std::uint32_t>(voice_->position >> 32) * voice_->memory->format.nBlockAlign;
  if (play) *play = bytes;
  if (write) *write = bytes;
  return DS_OK;
}

HRESULT IDirectSoundBuffer::SetCurrentPosition(std::uint32_t position) {
  if (!voice_) return DSERR_INVALIDCALL;
  const SoundMemory& memory = *voice_->memory;
  if (position >= memory.bytes.size()) return DSERR_INVALIDPARAM;
  AudioLock lock(audio_lock());
  // Rounds down to a whole frame and clears the fraction: byte 10 of a 16-bit stereo buffer
  // becomes frame 2, byte 8.
  voice_->position = static_cast<std::uint64_t>(position / memory.format.nBlockAlign) << 32;
  return DS_OK;
}

// Hands out a pointer straight into the sample memory, which keeps its size after creation, so the
// pointer stays valid while a buffer over that memory lives. A range running past the end is
// refused instead of wrapped.
HRESULT IDirectSoundBuffer::Lock(std::uint32_t offset, std::uint32_t bytes, void** part1, std::uint32_t* bytes1,
                                 void** part2, std::uint32_t* bytes2, std::uint32_t flags) {
  if (!voice_) return DSERR_INVALIDCALL;
  std::vector<std::uint8_t>& memory = voice_->memory->bytes;
  if (flags & DSBLOCK_ENTIREBUFFER) offset = 0, bytes = static_cast<std::uint32_t>(memory.size());
  // Comparing with the room left after offset avoids the overflow that offset + bytes could have.
  if (!part1 || !bytes1 || offset >= memory.size() || bytes > memory.size() - offset) return DSERR_INVALIDPARAM;
  *part1 = memory.data() + offset;
  *bytes1 = bytes;
  if (part2) *part2 = nullptr;
  if (bytes2) *bytes2 = 0;
  return DS_OK;
}

// Has nothing to write back, as the caller wrote into the memory itself; only the pointer is
// checked for null.
HRESULT IDirectSoundBuffer::Unlock(void* part1, std::uint32_t, void*, std::uint32_t) {
  if (!voice_) return DSERR_INVALIDCALL;
  return part1 ? DS_OK : DSERR_INVALIDPARAM;
}

// ---- Device ----------------------------------------------------------------

IDirectSound::IDirectSound(std::shared_ptr<SoundDevice> device) : device_(std::move(device)) {}

// The audio output was given a bare pointer, so it must let go before device_ is released. Buffers
// still alive keep the SoundDevice in memory but are no longer heard.
IDirectSound::~IDirectSound() {
  if (device_->attached) detach_audio_source(device_.get());
}

std::uint32_t IDirectSound::AddRef() { return ++references_; }

std::uint32_t IDirectSound::Release() {
  const std::uint32_t left = --references_;
  if (left == 0) delete this;
  return left;
}

// Checks its arguments and keeps nothing; the level has no effect on mixing.
HRESULT IDirectSound::SetCooperativeLevel(WindowObject* window, std::uint32_t level) {
  if (!window || (level != DSSCL_NORMAL && level != DSSCL_PRIORITY)) return DSERR_INVALIDPARAM;
  return DS_OK;
}

HRESULT IDirectSound::CreateSoundBuffer(const DSBUFFERDESC* description, IDirectSoundBuffer** buffer, void* outer) {
  if (!description || !buffer || outer) return DSERR_INVALIDPARAM;
  *buffer = nullptr;
  if (description->dwFlags & DSBCAPS_PRIMARYBUFFER) {
    if (description->dwBufferBytes != 0 || description->lpwfxFormat) return DSERR_INVALIDPARAM;
    *buffer = new IDirectSoundBuffer(device_, nullptr);
    return DS_OK;
  }
  const WAVEFORMATEX* format = description->lpwfxFormat;
  const std::uint32_t bytes = description->dwBufferBytes;
  if (!format || !IsPlayableFormat(*format) || bytes < DSBSIZE_MIN || bytes > DSBSIZE_MAX) return DSERR_INVALIDPARAM;
  try {
    auto memory = std::make_shared<SoundMemory>();
    memory->format = *format;
    // Fills with silence, which is 0x80 for unsigned 8-bit samples and 0 for signed 16-bit ones.
    memory->bytes.assign(bytes, format->wBitsPerSample == 8 ? 0x80 : 0);
    auto voice = std::make_shared<SoundVoice>();
    voice->memory = std::move(memory);
    // The remaining voice defaults already describe a stopped buffer at position 0 and full level.
    voice->frequency = format->nSamplesPerSec;
    *buffer = new IDirectSoundBuffer(device_, std::move(voice));
  } catch (const std::bad_alloc&) {
    return DSERR_OUTOFMEMORY;
  }
  return DS_OK;
}

// The voice is new and only the sample memory is shared, so both buffers play independently while
// a write through either one's Lock changes both. The memory lives until its last buffer is gone.
HRESULT IDirectSound::DuplicateSoundBuffer(IDirectSoundBuffer* original, IDirectSoundBuffer** duplicate) {
  if (!original || !duplicate) return DSERR_INVALIDPARAM;
  *duplicate = nullptr;
  if (!original->voice_) return DSERR_INVALIDCALL;
  try {
    auto voice = std::make_shared<SoundVoice>();
    {
      AudioLock lock(audio_lock());
      const SoundVoice& source = *original->voice_;
      voice->memory = source.memory;
      voice->frequency = source.frequency;
      voice->volume = source.volume;
      voice->pan = source.pan;
      // The gains are worked out anew from the copied volume and pan; position and flags keep
      // their defaults.
      voice->UpdateGains();
    }
    *duplicate = new IDirectSoundBuffer(device_, std::move(voice));
  } catch (const std::bad_alloc&) {
    return DSERR_OUTOFMEMORY;
  }
  return DS_OK;
}

HRESULT DirectSoundCreate(const void* guid, IDirectSound** device, void* outer) {
  if (!device || outer || guid) return DSERR_INVALIDPARAM;
  *device = nullptr;
  auto mixer = std::make_shared<SoundDevice>();
  // On failure the device pointer is already null and the mixer is freed on return.
  if (!attach_audio_source(mixer.get())) return DSERR_NODRIVER;
  mixer->attached = true;
  *device = new IDirectSound(std::move(mixer));
  return DS_OK;
}

}  // namespace platform
