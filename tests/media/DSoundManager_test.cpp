// The sound manager: its table of 512 sounds, its 32 channels and its volumes,
// heard through the offline driver.
#include "engine/DSoundManager.hpp"

#include <gtest/gtest.h>

#include "engine/SoundInstance.hpp"
#include "media_test_support.hpp"
#include "platform/audio_output.hpp"

namespace {

using test_support::Pcm16;
using test_support::WaveFile;

// Gives each test a fresh sound world with one sound of four equal frames, and a manager on it
// that is created without the library for compressed sounds.
class DSoundManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    world_.Write("beep.wav", WaveFile(1, 44100, 16, Pcm16({10000, 10000, 10000, 10000})));
    manager_.SetCacheFolder(world_.file("cache"));
  }
  // The output volume belongs to the platform layer and not to the manager, so it is set back to
  // full for the tests that follow.
  void TearDown() override { platform::set_wave_output_volume(65535); }

  std::vector<std::int16_t> Left(std::size_t frames) { return test_support::Channel(world_.audio().render(frames), 0); }

  // The world has to exist before the manager is built and must outlive it, so it stays the first
  // member.
  test_support::SoundWorld world_;
  Kite::DSoundManager manager_{test_support::TestWindow(), false};
};

TEST_F(DSoundManagerTest, LoadsByNameFromTheTopOfTheTableAndOnlyOncePerName) {
  EXPECT_TRUE(manager_.Initialized());
  EXPECT_EQ(manager_.LoadSound("beep"), 511);
  EXPECT_EQ(manager_.LoadSound("beep"), 511);
  EXPECT_EQ(manager_.GetNumSounds(), 1);
  world_.Write("BEEP.wav", WaveFile(1, 44100, 16, Pcm16({1, 2})));
  EXPECT_EQ(manager_.LoadSound("BEEP"), 510);  // the table compares names with their letter case
  EXPECT_EQ(manager_.GetFreeSoundId(), 0);     // loads by id start from the bottom
  // A load by id does not look for the name elsewhere: beep now sits in both 511 and 0.
  EXPECT_TRUE(manager_.LoadSound(0u, "beep"));
  EXPECT_EQ(manager_.GetFreeSoundId(), 1);
  EXPECT_EQ(manager_.GetSoundFileName(511), "beep");
  // The valid ids are 0 to 511. Beyond them the name is empty, a load fails and the length is 0.
  EXPECT_EQ(manager_.GetSoundFileName(512), "");
  EXPECT_FALSE(manager_.LoadSound(512u, "beep"));
  // Four frames of 2 bytes at 88200 bytes per second. The cast repeats the rounding to float,
  // without which the doubles would differ.
  EXPECT_DOUBLE_EQ(manager_.GetSoundLength(511), static_cast<float>(8.0 / 88200));
  EXPECT_EQ(manager_.GetSoundLength(-1), 0.0);
}

TEST_F(DSoundManagerTest, AFailedLoadKeepsItsNameSoTheNextLoadByNameAnswersThatId) {
  EXPECT_EQ(manager_.LoadSound("missing"), -1);
  EXPECT_EQ(manager_.GetSoundFileName(511), "missing");
  // The second load finds the recorded name and answers its id without a sound behind it. An id
  // alone therefore does not prove that there is something to play; the null instance tells.
  EXPECT_EQ(manager_.LoadSound("missing"), 511);
  EXPECT_EQ(manager_.GetSoundInstance(511), nullptr);
}

TEST_F(DSoundManagerTest, ADamagedMp3FailsToLoadInsteadOfReportingSuccess) {
  world_.Write("broken.mp3", std::string(600, '\x55'));
  // A second manager with the library switched on, since the fixture's own is created without it.
  // The file holds nothing but one repeated byte.
  Kite::DSoundManager withLibrary(test_support::TestWindow(), true);
  EXPECT_FALSE(withLibrary.LoadSound(1u, "broken"));
  EXPECT_EQ(withLibrary.GetNumSounds(), 0);
}

TEST_F(DSoundManagerTest, ReleasingKeepsOrForgetsNamesAsEachReleaseDoes) {
  ASSERT_EQ(manager_.LoadSound("beep"), 511);
  manager_.ReleaseSounds();
  EXPECT_EQ(manager_.GetNumSounds(), 0);
  EXPECT_EQ(manager_.LoadSound("beep"), 511);  // the name stays recorded
  // The load by name stopped at the recorded name and loaded nothing. Loading by id fills the slot
  // again, and ReleaseSound() then clears the name as well.
  EXPECT_EQ(manager_.GetSoundInstance(511), nullptr);
  ASSERT_TRUE(manager_.LoadSound(511u, "beep"));
  manager_.ReleaseSound(511);
  EXPECT_EQ(manager_.GetSoundFileName(511), "");
}

TEST_F(DSoundManagerTest, AFullTableAnswersMinusOne) {
  // The same name may fill all 512 slots, because loads by id do not share entries.
  for (unsigned id = 0; id < Kite::DSoundManager::maxSounds; ++id) ASSERT_TRUE(manager_.LoadSound(id, "beep"));
  EXPECT_EQ(manager_.GetFreeSoundId(), -1);
  EXPECT_EQ(manager_.LoadSound("other"), -1);
}

TEST_F(DSoundManagerTest, AnInstancePlaysWithTheSoundsBaseVolumeAndPanAndTheEffectVolume) {
  const int id = manager_.LoadSound("beep");
  EXPECT_TRUE(manager_.SetBaseVolume(id, 0.5));  // -605 hundredths of a decibel
  EXPECT_TRUE(manager_.SetBasePan(id, -10000));  // all to the left
  EXPECT_FALSE(manager_.SetBaseVolume(512, 0.5));
  Kite::SoundInstance* instance = manager_.GetSoundInstance(id);
  ASSERT_NE(instance, nullptr);
  ASSERT_TRUE(instance->Play(false, false));
  // The right channel is attenuated fully by the pan, so the interleaved output alternates between
  // the scaled sample and 0.
  const std::int32_t gain = platform::gain_of_millibels(-605);
  const auto expected = static_cast<std::int16_t>((10000 * gain) >> 16);
  EXPECT_EQ(world_.audio().render(2), (std::vector<std::int16_t>{expected, 0, expected, 0}));
  manager_.SetVolume(0.0);  // re-applied to the channels already playing
  // The sound has four frames and two have been heard, so the silence here comes from the volume
  // and not from the end of the sound.
  EXPECT_EQ(Left(2), (std::vector<std::int16_t>{0, 0}));
}

TEST_F(DSoundManagerTest, ThirtyTwoChannelsAndFinishedAutoReleasedOnesAreReused) {
  const int id = manager_.LoadSound("beep");
  std::vector<Kite::SoundInstance*> playing;
  for (int i = 0; i < 32; ++i) {
    Kite::SoundInstance* instance = manager_.GetSoundInstance(id);
    ASSERT_NE(instance, nullptr);
    instance->Play(false, i == 0);  // the first releases itself when done
    playing.push_back(instance);
  }
  // All 32 channels are taken, and none can be reclaimed while its sound still plays.
  EXPECT_EQ(manager_.GetSoundInstance(id), nullptr);
  int total = 0, free = 0, busy = 0;
  manager_.GetChannelStats(total, free, busy);
  EXPECT_EQ(total, 32);
  EXPECT_EQ(free, 0);
  EXPECT_EQ(busy, 32);
  world_.audio().render(10);  // every sound runs out
  // Within the second after the last sweep the finished auto-release channel is still taken over.
  EXPECT_NE(manager_.GetSoundInstance(id), nullptr);
  EXPECT_EQ(manager_.GetSoundInstance(id), nullptr);  // the others were played without auto-release
  // Moves the clock past the one-second interval so that the next request may sweep again. Channel
  // 5 still belongs to its first user, while the pointer at index 0 may already serve another.
  world_.clock().advance_ms(1500);
  playing[5]->Release();
  EXPECT_NE(manager_.GetSoundInstance(id), nullptr);
}

TEST_F(DSoundManagerTest, StopAllSoundsKeepsAutoReleasedChannelsReclaimable) {
  const int id = manager_.LoadSound("beep");
  Kite::SoundInstance* kept = manager_.GetSoundInstance(id);
  Kite::SoundInstance* reclaimed = manager_.GetSoundInstance(id);
  kept->Play(true, false);
  reclaimed->Play(true, true);
  manager_.StopAllSounds();
  EXPECT_FALSE(kept->IsPlaying());
  EXPECT_FALSE(kept->IsReleased());
  EXPECT_TRUE(reclaimed->IsReleased());
  int total = 0, free = 0, busy = 0;
  manager_.GetChannelStats(total, free, busy);
  // The stopped channel without auto-release stays reserved for its holder: it counts as neither
  // free nor busy, so 31 of the 32 are free.
  EXPECT_EQ(free, 31);
  EXPECT_EQ(busy, 0);
}

TEST_F(DSoundManagerTest, VolumeToAttenuationFollowsItsCurve) {
  const struct {
    double volume;
    int attenuation;
  } cases[] = {{1.0, 0}, {0.75, -258}, {0.5, -605}, {0.1, -1682}, {0.05, -1956}, {0.043, -10000}, {0.0, -10000}, {-1.0, -10000}};
  for (const auto& c : cases) EXPECT_EQ(Kite::DSoundManager::VolumeToAttenuation(c.volume), c.attenuation) << c.volume;
}

TEST_F(DSoundManagerTest, TheMasterVolumeIsTheOutputsWaveVolume) {
  manager_.SetMasterVolume(0.5);
  // Half of 65535 is 32767.5, cut to 32767. Read back it is slightly under 0.5, hence the
  // tolerance. Values above 1 are clamped, so 7.0 gives exactly 1.
  EXPECT_EQ(platform::wave_output_volume(), 32767u);
  EXPECT_NEAR(manager_.GetMasterVolume(), 0.5, 1e-4);
  manager_.SetMasterVolume(7.0);
  EXPECT_EQ(manager_.GetMasterVolume(), 1.0);
}

TEST_F(DSoundManagerTest, SetDefaultFadeOutStoresOnlyForIdsInRange) {
  EXPECT_TRUE(manager_.SetDefaultFadeOut(3, true, 0.1));
  // 512 is the first id past the table.
  EXPECT_FALSE(manager_.SetDefaultFadeOut(512, true, 0.1));
}

// Callers need no special case for a machine without sound: loads succeed, even for a file that
// does not exist, and instances are handed out. Only Initialized(), Play() and the zero length
// reveal the silence.
TEST(DSoundManagerSilentTest, WithoutAWindowOrADeviceEverythingSucceedsSilently) {
  test_support::SoundWorld world;
  world.Write("beep.wav", WaveFile(1, 44100, 16, Pcm16({10000, 10000})));
  Kite::DSoundManager windowless(nullptr, false);
  EXPECT_FALSE(windowless.Initialized());
  EXPECT_TRUE(windowless.LoadSound(4u, "beep"));
  EXPECT_TRUE(windowless.LoadSound(5u, "nothing at all"));
  Kite::SoundInstance* instance = windowless.GetSoundInstance(4);
  ASSERT_NE(instance, nullptr);
  EXPECT_FALSE(instance->Play(false, false));
  EXPECT_FALSE(instance->IsPlaying());
  EXPECT_EQ(instance->GetLength(), 0.0f);

  // Here there is a window but the output refuses to start; the manager must fall back to the same
  // silent behaviour.
  world.audio().refuse_start(true);  // a machine without a sound device
  Kite::DSoundManager deviceless(test_support::TestWindow(), false);
  EXPECT_FALSE(deviceless.Initialized());
  EXPECT_TRUE(deviceless.LoadSound(4u, "beep"));
  EXPECT_FALSE(test_support::IsAudible(world.audio().render(4)));
}

}  // namespace
