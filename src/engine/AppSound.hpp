#pragma once

namespace platform {
struct WindowObject;
}

namespace Kite {

// One sound in a channel of the sound manager.
class SoundInstance {
 public:
  virtual ~SoundInstance() = default;
  virtual void ApplyPan(int pan) = 0;
  virtual bool Start(bool looping, bool releaseWhenDone) = 0;
};

// The sound manager as the application object uses it: 512 sound ids and 32
// channels; without a window it plays nothing.
class AppSound {
 public:
  virtual ~AppSound() = default;
  virtual void ApplyEffectsVolume(double volume) = 0;
  // A new instance of the sound in a free channel; null when there is none.
  virtual SoundInstance* MakeInstance(int soundId) = 0;
  virtual double ReadMixerVolume() = 0;
  virtual void WriteMixerVolume(double volume) = 0;
  virtual void AdvanceInstances() = 0;
  virtual void BindWindow(platform::WindowObject* window, bool windowed) = 0;
  virtual void StopChannels() = 0;
  virtual int CountSounds() = 0;
  virtual void ChannelStats(int& all, int& free, int& playing) = 0;
};

}  // namespace Kite
