// Sound instances: play, stop, fades, pitch and position, heard through the offline driver.
#include "engine/DSoundInstance.hpp"

#include <gtest/gtest.h>

#include "engine/DSoundManager.hpp"
#include "media_test_support.hpp"
#include "platform/direct_sound.hpp"

namespace {

using test_support::Pcm16;
using test_support::WaveFile;

// Plays two small sounds through a real manager and compares rendered samples. The flat one shows
// the gain directly; the ramp, at half the output rate, shows position and speed, since each of
// its frames spans two output frames.
class DSoundInstanceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    world_.Write("flat.wav", WaveFile(1, 44100, 16, Pcm16(std::vector<std::int16_t>(100, 10000))));
    world_.Write("ramp.wav", WaveFile(1, 22050, 16, Pcm16({0, 100, 200, 300})));
    flat_ = manager_.LoadSound("flat");
    ramp_ = manager_.LoadSound("ramp");
  }

  // Rendering moves playback on, so each call hears the frames after those of the call before.
  std::vector<std::int16_t> Left(std::size_t frames) { return test_support::Channel(world_.audio().render(frames), 0); }
  // The expected sample of the flat sound: volume to attenuation, attenuation to a gain with 16
  // fractional bits, then the product shifted back down.
  static std::int16_t At(double volume) {
    return static_cast<std::int16_t>(
        (10000 * platform::gain_of_millibels(Kite::DSoundManager::VolumeToAttenuation(volume))) >> 16);
  }

  // Declared before the manager, so the world exists when the manager is built and outlives it.
  test_support::SoundWorld world_;
  Kite::DSoundManager manager_{test_support::TestWindow(), false};
  int flat_ = -1;
  int ramp_ = -1;
};

TEST_F(DSoundInstanceTest, PlayRestartsFromTheBeginningAndIsPlayingFollowsTheBuffer) {
  Kite::SoundInstance* instance = manager_.GetSoundInstance(ramp_);
  EXPECT_FALSE(instance->IsPlaying());  // not before the first play
  ASSERT_TRUE(instance->Play(false, false));
  EXPECT_EQ(Left(3), (std::vector<std::int16_t>{0, 50, 100}));
  instance->Play(false, false);
  EXPECT_EQ(Left(2), (std::vector<std::int16_t>{0, 50}));
  EXPECT_TRUE(instance->IsPlaying());
  // The ramp lasts 8 output frames; 2 were heard since the restart, so 10 more run past its end.
  Left(10);
  EXPECT_FALSE(instance->IsPlaying());
  EXPECT_FALSE(instance->IsReleased());  // played without auto-release
}

TEST_F(DSoundInstanceTest, PitchMovesTheFrequencyBySemitonesWithinItsLimits) {
  Kite::SoundInstance* instance = manager_.GetSoundInstance(ramp_);
  instance->AdjustPitch(12);  // 22050 Hz an octave up: the output rate, no more interpolation
  instance->Play(false, false);
  EXPECT_EQ(Left(5), (std::vector<std::int16_t>{0, 100, 200, 300, 0}));

  instance->AdjustPitch(-120);  // clamped to 100 Hz
  instance->Play(false, false);
  const std::vector<std::int16_t> slow = Left(442);
  EXPECT_EQ(slow[440], 99);  // a source frame every 441 output frames, the step truncated
  EXPECT_EQ(slow[1], 0);
  // Pitch counts from the sound's own rate, not from the last setting, so 0 restores 22050 Hz.
  instance->AdjustPitch(0);
  instance->Play(false, false);
  EXPECT_EQ(Left(3), (std::vector<std::int16_t>{0, 50, 100}));
}

TEST_F(DSoundInstanceTest, AFadeInRisesStepByStepToTheBaseVolumeAndHoldsThere) {
  Kite::SoundInstance* instance = manager_.GetSoundInstance(flat_);
  instance->SetBaseVolume(0.5);
  instance->Play(true, false);
  instance->FadeIn(0.2);
  EXPECT_EQ(Left(1)[0], At(0.5));  // loud until the next update applies volume 0
  // Each update adds 0.2 to the volume, and the base volume of 0.5 scales the result. The third
  // step would reach 0.6 and is capped at 0.5, giving 0.25.
  const double steps[] = {0.2 * 0.5, 0.4 * 0.5, 0.5 * 0.5, 0.5 * 0.5};
  for (double loudness : steps) {
    manager_.Update();
    EXPECT_EQ(Left(1)[0], At(loudness));
  }
  EXPECT_DOUBLE_EQ(instance->GetVolume(), 0.5);
}

TEST_F(DSoundInstanceTest, AFadeOutStopsOrKeepsRunningSilentlyAsAsked) {
  Kite::SoundInstance* stopping = manager_.GetSoundInstance(flat_);
  Kite::SoundInstance* running = manager_.GetSoundInstance(flat_);
  stopping->Play(true, false);
  running->Play(true, false);
  stopping->FadeOut(true, 0.5, true);
  running->FadeOut(false, 0.5, false);
  manager_.Update();
  // After one update both instances stand at 0.5, and the mix adds them up.
  EXPECT_EQ(Left(1)[0], 2 * At(0.5));
  manager_.Update();
  manager_.Update();  // both below 0: held at 0
  EXPECT_EQ(Left(1)[0], 0);
  // Both are silent by now; only the flag passed to FadeOut decides whether the buffer stops.
  EXPECT_FALSE(stopping->IsPlaying());
  EXPECT_TRUE(running->IsPlaying());
}

TEST_F(DSoundInstanceTest, PositionAndLengthAreInSeconds) {
  Kite::SoundInstance* instance = manager_.GetSoundInstance(ramp_);
  // Four frames of 2 bytes are 8 bytes, at 44100 bytes per second. SetPosition counts in the same
  // bytes and rounds 4.41 down to a frame boundary, byte 4, where the sample is 200.
  EXPECT_FLOAT_EQ(instance->GetLength(), 8.0f / 44100.0f);
  instance->Play(false, false);
  instance->SetPosition(0.0001f);  // 4.41 bytes: the third frame
  EXPECT_EQ(Left(2), (std::vector<std::int16_t>{200, 250}));
  instance->SetPosition(-1.0f);  // before the start: the start
  EXPECT_EQ(Left(1)[0], 0);
}

TEST_F(DSoundInstanceTest, ReleaseStopsAndMarksTheInstance) {
  Kite::SoundInstance* instance = manager_.GetSoundInstance(flat_);
  instance->Play(true, true);
  instance->Release();
  EXPECT_TRUE(instance->IsReleased());
  // The loop falls silent at once, without an update of the manager.
  EXPECT_EQ(Left(1)[0], 0);
}

}  // namespace
