#pragma once

#include <map>
#include <memory>

#include "engine/MusicInterface.hpp"
#include "platform/music_backend.hpp"

namespace Kite {

struct SoundPcm;

// The second music back end: tracker modules, and songs made from decoded
// samples (loaded through the converted-sound cache), each with a fade stepped
// by Update. Volumes sent are master volume × song volume, as percentages.
class FModMusicInterface : public MusicInterface {
 public:
  explicit FModMusicInterface(std::shared_ptr<platform::MusicBackend> library);
  ~FModMusicInterface() override;
  FModMusicInterface(const FModMusicInterface&) = delete;
  FModMusicInterface& operator=(const FModMusicInterface&) = delete;

  // A tracker module; a song already under the id is unloaded once the new one has loaded.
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
  // A sample song answers false: only modules are asked.
  bool IsPlaying(int songId) override;
  void SetVolume(double volume) override;
  void Update() override;

  // A song that plays the first sound once and then loops the second; both
  // must have the same format.
  bool LoadJoinedSample(int songId, const std::string& first, const std::string& second, bool loop);
  // A song of one sound (a name without extension, decoded from ".ogg").
  bool LoadSample(int songId, const std::string& file, bool loop);

 private:
  using Channel = platform::MusicBackend::Channel;

  struct Song {
    Channel sample = 0;  // 0 for a module song
    Channel module = 0;  // 0 for a sample song
    double volume = 0.0;
    double fadeStep = 0.0;
    double cap = 1.0;
    bool stopWhenFaded = false;
    bool loop = false;  // sample songs only
    Channel Handle() const { return module != 0 ? module : sample; }
  };

  Song* Find(int songId);
  void Store(int songId, const Song& song);
  void SendVolume(const Song& song);
  void StopSong(Song& song);
  // The sound decoded from name + ".ogg", through the converted-sound cache
  // of the engine's application-data folder.
  bool LoadCachedSample(const std::string& name, SoundPcm* pcm);

  std::shared_ptr<platform::MusicBackend> library;
  std::map<int, Song> songs;
  double masterVolume = 1.0;
  int moduleVolumeScale = 100;
  int sampleVolumeScale = 100;
};

}  // namespace Kite
