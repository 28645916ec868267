#pragma once

#include <memory>
#include <string>

namespace Kite {

// Music: songs addressed by an id the caller chooses, each a tracker module
// (positioned by order number) or a stream (positioned in bytes), with volume
// fades advanced once per logic frame by Update. This base plays nothing: it
// is the music of a run without sound, and the base of the two music back ends.
class MusicInterface {
 public:
  virtual ~MusicInterface() = default;
  virtual bool LoadMusic(int /*songId*/, const std::string& /*file*/) { return false; }
  // An offset of -1 lets a stream go on from where it is.
  virtual void PlayMusic(int /*songId*/, int /*offset*/, bool /*noLoop*/) {}
  virtual void StopMusic(int /*songId*/) {}
  virtual void PauseMusic(int /*songId*/) {}
  virtual void ResumeMusic(int /*songId*/) {}
  virtual void StopAllMusic() {}
  virtual void UnloadMusic(int /*songId*/) {}
  virtual void UnloadAllMusic() {}
  virtual void PauseAllMusic() {}
  virtual void ResumeAllMusic() {}
  virtual void FadeIn(int /*songId*/, int /*offset*/, double /*speed*/, bool /*noLoop*/) {}
  virtual void FadeOut(int /*songId*/, bool /*stopWhenFaded*/, double /*speed*/) {}
  virtual void FadeOutAll(bool /*stopWhenFaded*/, double /*speed*/) {}
  virtual void SetSongVolume(int /*songId*/, double /*volume*/) {}
  virtual void SetSongMaxVolume(int /*songId*/, double /*cap*/) {}
  virtual bool IsPlaying(int /*songId*/) { return false; }
  // The overall music volume, 0..1.
  virtual void SetVolume(double /*volume*/) {}
  virtual void SetMusicAmplify(int /*songId*/, double /*amplify*/) {}
  virtual void Update() {}

 protected:
  // A volume as the music library takes it: a whole percentage, truncated.
  static int LibraryVolume(double volume);
};

// The music interface for the shell's settings: the silent one without sound;
// otherwise the second back end (FModMusicInterface) when the music-library
// flag is set, else the first (BassMusicInterface); the silent one too when
// the music library cannot start (reported on the log), so that a machine
// without a sound device plays on in silence.
std::unique_ptr<MusicInterface> CreateMusicInterface(bool noSound, bool musicLibrary);

}  // namespace Kite
