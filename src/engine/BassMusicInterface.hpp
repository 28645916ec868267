#pragma once

#include <map>
#include <memory>

#include "engine/MusicInterface.hpp"
#include "platform/music_backend.hpp"

namespace Kite {

// The first music back end: every song on a library channel of its own, its
// volume sent as a percentage of the song's volume; modules loop through the
// library, fades are stepped by Update up to the song's cap or down to silence.
class BassMusicInterface : public MusicInterface {
 public:
  explicit BassMusicInterface(std::shared_ptr<platform::MusicBackend> library);
  ~BassMusicInterface() override;
  BassMusicInterface(const BassMusicInterface&) = delete;
  BassMusicInterface& operator=(const BassMusicInterface&) = delete;

  // ".wav", ".ogg" and ".mp3" (in any letter case) are streams; anything else
  // is a tracker module. A song already under the id is unloaded once the new
  // one has loaded.
  bool LoadMusic(int songId, const std::string& file) override;
  void PlayMusic(int songId, int offset, bool noLoop) override;
  void StopMusic(int songId) override;
  void PauseMusic(int songId) override;
  void ResumeMusic(int songId) override;
  void StopAllMusic() override;
  void UnloadMusic(int songId) override;
  void UnloadAllMusic() override;
  void PauseAllMusic() override;
  void ResumeAllMusic() override;
  void FadeIn(int songId, int offset, double speed, bool noLoop) override;
  void FadeOut(int songId, bool stopWhenFaded, double speed) override;
  void FadeOutAll(bool stopWhenFaded, double speed) override;
  void SetSongVolume(int songId, double volume) override;
  void SetSongMaxVolume(int songId, double cap) override;
  bool IsPlaying(int songId) override;
  void SetVolume(double volume) override;
  void SetMusicAmplify(int songId, double amplify) override;
  void Update() override;

 private:
  using Channel = platform::MusicBackend::Channel;

  struct Song {
    Channel module = 0;  // 0 for a stream
    Channel stream = 0;  // 0 for a module
    double volume = 0.0;
    double fadeStep = 0.0;
    double cap = 1.0;
    bool stopWhenFaded = false;
    Channel Handle() const { return module != 0 ? module : stream; }
  };

  Song* Find(int songId);
  Channel LoadSong(const std::string& file, bool* isStream);
  void SendVolume(const Song& song);
  void StopSong(Song& song);
  void FreeSong(const Song& song);
  // Moves a module to the start of an order and plays it.
  void PlayModuleAt(Channel module, int order, bool loop);
  void PlayStream(Channel stream, bool restart, bool loop);

  std::shared_ptr<platform::MusicBackend> library;
  std::map<int, Song> songs;
};

}  // namespace Kite
