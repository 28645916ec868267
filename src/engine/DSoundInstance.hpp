#pragma once

#include <cstdint>

#include "engine/SoundInstance.hpp"
#include "platform/direct_sound.hpp"

namespace Kite {

class DSoundManager;

// A sound instance over its own duplicate of the sound's buffer. Its loudness
// is always base volume × volume × the manager's effect volume, its pan base
// pan + pan. Without a buffer (no device, or the duplicate could not be made)
// it plays nothing and ignores every call.
class DSoundInstance : public SoundInstance {
 public:
  DSoundInstance(DSoundManager* manager, platform::IDirectSoundBuffer* source);
  ~DSoundInstance() override;
  DSoundInstance(const DSoundInstance&) = delete;
  DSoundInstance& operator=(const DSoundInstance&) = delete;

  void Release() override;
  void SetBaseVolume(double volume) override;
  void SetBasePan(int pan) override;
  void FadeOut(bool stopWhenFaded, double speed, bool autoRelease) override;
  void FadeIn(double speed) override;
  void SetAutoRelease(bool autoRelease) override;
  void SetPosition(float seconds) override;
  float GetLength() override;
  void AdjustPitch(double semitones) override;
  void SetVolume(double volume) override;
  void SetPan(int pan) override;
  bool Play(bool looping, bool autoRelease) override;
  void Stop() override;
  bool IsPlaying() override;
  bool IsReleased() override;
  double GetVolume() override;
  void Update() override;

  // The byte length of the sound's PCM, from the manager.
  void SetDataSize(std::uint32_t bytes) { dataSize = bytes; }
  bool IsAutoRelease() const { return autoRelease; }
  // Sends the loudness to the buffer again (the effect volume changed).
  void ApplyVolume();

 private:
  void ApplyPan();

  DSoundManager* manager;
  platform::IDirectSoundBuffer* ownBuffer = nullptr;
  bool autoRelease = false;
  bool hasPlayed = false;
  bool released = false;
  bool stopWhenFaded = false;
  double fadeStep = 0.0;
  int basePan = 0;
  double baseVolume = 1.0;
  int pan = 0;
  double volume = 1.0;
  int naturalFrequency = 44100;
  platform::WAVEFORMATEX format;
  std::uint32_t dataSize = 0;
};

}  // namespace Kite
