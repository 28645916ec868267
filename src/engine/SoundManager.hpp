#pragma once

#include <string>

namespace platform {
struct WindowObject;
}

namespace Kite {

class SoundInstance;

// The sound effects of the process: up to 512 loaded sounds addressed by id
// (0..511) and up to 32 channels that play them.
class SoundManager {
 public:
  virtual ~SoundManager() = default;
  // Whether a sound device is open.
  virtual bool Initialized() = 0;
  // The id the name is loaded under (loading it into the highest free id when
  // it is not loaded yet); -1 when it cannot be loaded or no id is free.
  virtual int LoadSound(const std::string& name) = 0;
  // Loads the name (without extension) under the id, replacing what it held.
  virtual bool LoadSound(unsigned id, const std::string& name) = 0;
  virtual void ReleaseSound(unsigned id) = 0;
  virtual double GetSoundLength(int id) = 0;
  // The effect volume (0..1) that every channel's loudness is scaled by.
  virtual void SetVolume(double volume) = 0;
  virtual bool SetBaseVolume(unsigned id, double volume) = 0;
  virtual bool SetBasePan(unsigned id, int pan) = 0;
  // A new instance of the sound in a free channel, owned by the channel; null
  // when the id has no sound or every channel is busy.
  virtual SoundInstance* GetSoundInstance(unsigned id) = 0;
  virtual void ReleaseSounds() = 0;
  virtual void ReleaseChannels() = 0;
  // The wave-output volume, 0..1.
  virtual double GetMasterVolume() = 0;
  virtual void SetMasterVolume(double volume) = 0;
  // Steps every channel's fade; once per logic frame.
  virtual void Update() = 0;
  virtual void SetCooperativeWindow(platform::WindowObject* window, bool windowed) = 0;
  virtual void StopAllSounds() = 0;
  virtual int GetFreeSoundId() = 0;
  virtual int GetNumSounds() = 0;
  virtual void GetChannelStats(int& total, int& free, int& playing) = 0;
};

}  // namespace Kite
