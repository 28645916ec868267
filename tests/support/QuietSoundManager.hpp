#pragma once

#include <string>

#include "engine/SoundManager.hpp"

namespace test_support {

// A sound manager without a device: loads nothing, plays nothing and answers
// every question with an empty value. Test doubles derive from it and
// override only the calls they count or answer.
class QuietSoundManager : public Kite::SoundManager {
 public:
  bool Initialized() override { return true; }
  int LoadSound(const std::string&) override { return -1; }
  bool LoadSound(unsigned, const std::string&) override { return false; }
  void ReleaseSound(unsigned) override {}
  double GetSoundLength(int) override { return 0; }
  void SetVolume(double) override {}
  bool SetBaseVolume(unsigned, double) override { return false; }
  bool SetBasePan(unsigned, int) override { return false; }
  Kite::SoundInstance* GetSoundInstance(unsigned) override { return nullptr; }
  void ReleaseSounds() override {}
  void ReleaseChannels() override {}
  double GetMasterVolume() override { return 1; }
  void SetMasterVolume(double) override {}
  void Update() override {}
  void SetCooperativeWindow(platform::WindowObject*, bool) override {}
  void StopAllSounds() override {}
  int GetFreeSoundId() override { return 0; }
  int GetNumSounds() override { return 0; }
  void GetChannelStats(int& total, int& free, int& playing) override { total = free = playing = 0; }
};

}  // namespace test_support
