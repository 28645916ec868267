#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "engine/SoundManager.hpp"

namespace platform {
class IDirectSound;
class IDirectSoundBuffer;
struct WAVEFORMATEX;
}  // namespace platform

namespace Kite {

class DSoundInstance;
struct SoundPcm;

// The sound manager over DirectSound: each loaded sound is one static buffer
// of decoded PCM, each channel an instance over a duplicate of it. Sounds load
// from ".wav", ".mp3" (with the music library), ".ogg" and ".au" files and are
// kept converted in the cache folder. Without a window (or without a sound
// device) it stays silent: loads succeed and instances play nothing.
class DSoundManager : public SoundManager {
 public:
  static constexpr unsigned maxSounds = 512;
  static constexpr int maxChannels = 32;

  DSoundManager(platform::WindowObject* window, bool musicLibrary);
  ~DSoundManager() override;
  DSoundManager(const DSoundManager&) = delete;
  DSoundManager& operator=(const DSoundManager&) = delete;

  bool Initialized() override;
  int LoadSound(const std::string& name) override;
  bool LoadSound(unsigned id, const std::string& name) override;
  void ReleaseSound(unsigned id) override;
  double GetSoundLength(int id) override;
  void SetVolume(double volume) override;
  bool SetBaseVolume(unsigned id, double volume) override;
  bool SetBasePan(unsigned id, int pan) override;
  SoundInstance* GetSoundInstance(unsigned id) override;
  void ReleaseSounds() override;
  void ReleaseChannels() override;
  double GetMasterVolume() override;
  void SetMasterVolume(double volume) override;
  void Update() override;
  void SetCooperativeWindow(platform::WindowObject* window, bool windowed) override;
  void StopAllSounds() override;
  int GetFreeSoundId() override;
  int GetNumSounds() override;
  void GetChannelStats(int& total, int& free, int& playing) override;

  // The name the id was last loaded under; "" after a release or out of range.
  const std::string& GetSoundFileName(unsigned id);
  // Records a fade-out default for the id; the first record is kept.
  bool SetDefaultFadeOut(unsigned id, bool stopWhenFaded, double speed);

  void SetCacheFolder(const std::string& folder);
  const std::string& GetCacheFolder() const { return cacheFolder; }

  // Hundredths of a decibel for a volume 0..1: 0 at full volume, silence
  // (-10000) below about 0.043.
  static int VolumeToAttenuation(double volume);

  // What the channels need of their manager.
  platform::IDirectSound* GetDevice() const { return device; }
  double GetEffectVolume() const { return effectVolume; }

 private:
  struct FadeDefault {
    double speed;  // stored negated
    bool stopWhenFaded;
  };

  // The readers of the load order, each for (id, file with extension).
  bool ReadWaveFile(unsigned id, const std::string& file);
  bool LoadOgg(unsigned id, const std::string& file);
  bool LoadMp3(unsigned id, const std::string& file);
  bool LoadAu(unsigned id, const std::string& file);
  // Keeps the id's PCM as the cache file of a sound decoded from sourceFile.
  bool WriteCachedWave(unsigned id, const std::string& cacheFile, const std::string& sourceFile);
  // Fills the id's buffer with the PCM; false when no buffer takes it.
  bool CreateBuffer(unsigned id, const SoundPcm& pcm);
  // A new static buffer of the format and size; null when none can be made.
  platform::IDirectSoundBuffer* NewBuffer(const platform::WAVEFORMATEX& format, std::uint32_t bytes);
  // Makes the buffer the id's sound, releasing the one it had.
  void InstallBuffer(unsigned id, platform::IDirectSoundBuffer* buffer, std::uint32_t bytes);

  int TakeFreeChannel();
  void ReleaseFinishedChannels();
  void OpenDevice(platform::WindowObject* window);

  std::array<platform::IDirectSoundBuffer*, maxSounds> sourceBuffers{};
  std::array<std::string, maxSounds> fileNames;
  platform::IDirectSoundBuffer* primaryBuffer = nullptr;
  std::array<std::uint32_t, maxSounds> dataSizes{};
  std::array<double, maxSounds> baseVolumes;
  std::array<int, maxSounds> basePans{};
  std::array<std::unique_ptr<DSoundInstance>, maxChannels> channels;
  double effectVolume = 1.0;
  std::uint32_t lastSweepTick = 0;
  std::map<int, FadeDefault> fadeDefaults;
  platform::IDirectSound* device = nullptr;
  bool musicLibrary;
  std::string cacheFolder;
};

}  // namespace Kite
