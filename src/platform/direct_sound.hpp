#pragma once

#include <cstdint>
#include <memory>

// DirectSound as the engine's sound manager and instances use it: a device,
// static sound buffers of PCM, duplicates that share their memory, and the
// buffer calls (lock, play, stop, position, status, format, frequency, volume,
// pan), with the result codes and units of the original interface. Every
// buffer is a voice of one software mixer that sounds through the process's
// audio output (audio_output.hpp): its own play position, gain from its volume
// in hundredths of a decibel and its pan, and linear resampling from its
// frequency to the output rate.
namespace platform {

struct WindowObject;

using HRESULT = std::int32_t;

inline constexpr HRESULT DS_OK = 0;
inline constexpr HRESULT DSERR_ALLOCATED = static_cast<HRESULT>(0x8878000Au);
inline constexpr HRESULT DSERR_INVALIDCALL = static_cast<HRESULT>(0x88780032u);
inline constexpr HRESULT DSERR_INVALIDPARAM = static_cast<HRESULT>(0x80070057u);
inline constexpr HRESULT DSERR_OUTOFMEMORY = static_cast<HRESULT>(0x8007000Eu);
inline constexpr HRESULT DSERR_UNINITIALIZED = static_cast<HRESULT>(0x887800AAu);
inline constexpr HRESULT DSERR_NODRIVER = static_cast<HRESULT>(0x88780078u);

inline constexpr std::uint16_t WAVE_FORMAT_PCM = 1;

// The wave format record; 18 bytes as the buffers give it.
struct WAVEFORMATEX {
  std::uint16_t wFormatTag = 0;
  std::uint16_t nChannels = 0;
  std::uint32_t nSamplesPerSec = 0;
  std::uint32_t nAvgBytesPerSec = 0;
  std::uint16_t nBlockAlign = 0;
  std::uint16_t wBitsPerSample = 0;
  std::uint16_t cbSize = 0;
};

inline constexpr std::uint32_t DSBCAPS_PRIMARYBUFFER = 0x1;
inline constexpr std::uint32_t DSBCAPS_STATIC = 0x2;
inline constexpr std::uint32_t DSBCAPS_LOCSOFTWARE = 0x8;
inline constexpr std::uint32_t DSBCAPS_CTRLFREQUENCY = 0x20;
inline constexpr std::uint32_t DSBCAPS_CTRLPAN = 0x40;
inline constexpr std::uint32_t DSBCAPS_CTRLVOLUME = 0x80;
inline constexpr std::uint32_t DSBCAPS_GLOBALFOCUS = 0x8000;

inline constexpr std::uint32_t DSBSIZE_MIN = 4;
inline constexpr std::uint32_t DSBSIZE_MAX = 0x0FFFFFFF;

struct DSBUFFERDESC {
  std::uint32_t dwSize = 0;
  std::uint32_t dwFlags = 0;
  std::uint32_t dwBufferBytes = 0;
  std::uint32_t dwReserved = 0;
  const WAVEFORMATEX* lpwfxFormat = nullptr;
};

inline constexpr std::uint32_t DSSCL_NORMAL = 1;
inline constexpr std::uint32_t DSSCL_PRIORITY = 2;

inline constexpr std::uint32_t DSBPLAY_LOOPING = 0x1;
inline constexpr std::uint32_t DSBSTATUS_PLAYING = 0x1;
inline constexpr std::uint32_t DSBSTATUS_LOOPING = 0x4;
inline constexpr std::uint32_t DSBLOCK_ENTIREBUFFER = 0x2;

inline constexpr std::int32_t DSBVOLUME_MIN = -10000;
inline constexpr std::int32_t DSBVOLUME_MAX = 0;
inline constexpr std::int32_t DSBPAN_LEFT = -10000;
inline constexpr std::int32_t DSBPAN_RIGHT = 10000;
inline constexpr std::uint32_t DSBFREQUENCY_ORIGINAL = 0;
inline constexpr std::uint32_t DSBFREQUENCY_MIN = 100;
inline constexpr std::uint32_t DSBFREQUENCY_MAX = 200000;

struct SoundDevice;
struct SoundVoice;

// A sound buffer: the primary buffer, or a static buffer (a voice).
class IDirectSoundBuffer {
 public:
  std::uint32_t AddRef();
  // Deletes the buffer with its last reference; the count left.
  std::uint32_t Release();

  HRESULT GetStatus(std::uint32_t* status);
  // Copies up to `size` bytes of the format (18 at most).
  HRESULT GetFormat(WAVEFORMATEX* format, std::uint32_t size, std::uint32_t* written);
  // Primary buffer only: the format the device is asked to play.
  HRESULT SetFormat(const WAVEFORMATEX* format);
  HRESULT GetFrequency(std::uint32_t* frequency);
  // DSBFREQUENCY_ORIGINAL gives back the format's rate.
  HRESULT SetFrequency(std::uint32_t frequency);
  HRESULT GetVolume(std::int32_t* volume);
  HRESULT SetVolume(std::int32_t volume);
  HRESULT GetPan(std::int32_t* pan);
  HRESULT SetPan(std::int32_t pan);
  HRESULT Play(std::uint32_t reserved, std::uint32_t priority, std::uint32_t flags);
  HRESULT Stop();
  HRESULT GetCurrentPosition(std::uint32_t* play, std::uint32_t* write);
  HRESULT SetCurrentPosition(std::uint32_t position);
  // The buffer's own memory (shared with its duplicates); the second part is
  // always empty, as the buffers never wrap.
  HRESULT Lock(std::uint32_t offset, std::uint32_t bytes, void** part1, std::uint32_t* bytes1, void** part2,
               std::uint32_t* bytes2, std::uint32_t flags);
  HRESULT Unlock(void* part1, std::uint32_t bytes1, void* part2, std::uint32_t bytes2);

 private:
  friend class IDirectSound;
  IDirectSoundBuffer(std::shared_ptr<SoundDevice> device, std::shared_ptr<SoundVoice> voice);
  ~IDirectSoundBuffer();

  std::shared_ptr<SoundDevice> device_;
  std::shared_ptr<SoundVoice> voice_;  // null for the primary buffer
  WAVEFORMATEX primaryFormat_{};
  std::uint32_t references_ = 1;
};

// The device: makes the buffers and mixes them into the audio output.
class IDirectSound {
 public:
  std::uint32_t AddRef();
  std::uint32_t Release();

  HRESULT SetCooperativeLevel(WindowObject* window, std::uint32_t level);
  HRESULT CreateSoundBuffer(const DSBUFFERDESC* description, IDirectSoundBuffer** buffer, void* outer);
  // A new buffer over the same memory, with the original's format,
  // frequency, volume and pan, stopped at position 0.
  HRESULT DuplicateSoundBuffer(IDirectSoundBuffer* original, IDirectSoundBuffer** duplicate);

 private:
  friend HRESULT DirectSoundCreate(const void*, IDirectSound**, void*);
  explicit IDirectSound(std::shared_ptr<SoundDevice> device);
  ~IDirectSound();

  std::shared_ptr<SoundDevice> device_;
  std::uint32_t references_ = 1;
};

// Opens the default device (guid null) over the audio output; DSERR_NODRIVER
// when the output cannot start.
HRESULT DirectSoundCreate(const void* guid, IDirectSound** device, void* outer);

// The gain of a level in hundredths of a decibel, in 1/65536 units:
// 10^(level / 2000), 0 at DSBVOLUME_MIN and below.
std::int32_t gain_of_millibels(std::int32_t level);

}  // namespace platform
