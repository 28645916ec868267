#pragma once

namespace Kite {

// One playing (or playable) occurrence of a loaded sound, made by the sound
// manager in one of its channels. The holder starts and steers it and hands
// it back with Release, or lets it go by itself with auto-release; it must
// not use the pointer afterwards.
class SoundInstance {
 public:
  virtual ~SoundInstance() = default;
  virtual void Release() = 0;
  virtual void SetBaseVolume(double volume) = 0;
  virtual void SetBasePan(int pan) = 0;
  // Falls by speed per update down to 0, then stops when asked to.
  virtual void FadeOut(bool stopWhenFaded, double speed, bool autoRelease) = 0;
  // Starts from volume 0 (applied at the next update) and rises by speed per
  // update up to the base volume.
  virtual void FadeIn(double speed) = 0;
  virtual void SetAutoRelease(bool autoRelease) = 0;
  virtual void SetPosition(float seconds) = 0;
  virtual float GetLength() = 0;
  // Plays at the natural frequency moved by this many semitones.
  virtual void AdjustPitch(double semitones) = 0;
  virtual void SetVolume(double volume) = 0;
  // Hundredths of a decibel, negative to the left.
  virtual void SetPan(int pan) = 0;
  // Restarts from the beginning; false when nothing can sound.
  virtual bool Play(bool looping, bool autoRelease) = 0;
  virtual void Stop() = 0;
  virtual bool IsPlaying() = 0;
  // True once released; an auto-release instance that has played and stopped releases itself here.
  virtual bool IsReleased() = 0;
  virtual double GetVolume() = 0;
  // One step of a fade; the sound manager calls it once per logic frame.
  virtual void Update() = 0;
};

}  // namespace Kite
