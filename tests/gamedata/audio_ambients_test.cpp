/*
 * Checks the units that play ambient sounds and music through an AudioServices interface, and the
 * conversion of a float volume to a percentage. The fixture hands its units a strict mock, so a
 * service call that a test did not announce fails that test; this is how the tests show that an
 * idle or unloaded unit leaves the services alone. A unit is loaded, played, adjusted or faded,
 * then stopped and unloaded, working with the id its load returned and, for a sound, with the
 * instance id its play returned. Units built without services are tried last.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "core/AudioServices.hpp"
#include "core/AudioUnitBase.hpp"
#include "core/MusicAmbient.hpp"
#include "core/SoundAmbient.hpp"

namespace {

using corva::tidewell::core::AudioServices;
using corva::tidewell::core::MusicAmbient;
using corva::tidewell::core::SoundAmbient;
using corva::tidewell::core::volume_percentage;
using testing::_;
using testing::Return;

class MockAudioServices : public AudioServices {
 public:
  MOCK_METHOD(int, load_sound_by_name, (const std::string& path, bool reload), (override));
  MOCK_METHOD(void, unload_sound, (int sound_id), (override));
  MOCK_METHOD(int, play_loaded_sound, (int sound_id, bool flag), (override));
  MOCK_METHOD(void, release_sound, (int instance_id), (override));
  MOCK_METHOD(bool, is_sound_instance_playing, (int instance_id), (override));
  MOCK_METHOD(double, sound_instance_volume, (int instance_id), (override));
  MOCK_METHOD(void, set_sound_instance_level, (int instance_id, double volume), (override));
  MOCK_METHOD(void, set_sound_instance_volume, (int instance_id, int percentage), (override));
  MOCK_METHOD(int, load_music, (const std::string& path), (override));
  MOCK_METHOD(void, unload_music, (int song_id), (override));
  MOCK_METHOD(void, play_music, (int song_id, int offset, bool flag), (override));
  MOCK_METHOD(void, stop_music, (int song_id), (override));
  MOCK_METHOD(bool, is_music_playing, (int song_id), (override));
  MOCK_METHOD(void, set_song_volume, (int song_id, int percentage), (override));
  MOCK_METHOD(void, fade_out_music, (int song_id, bool flag, double speed), (override));
};

class AudioAmbientTest : public testing::Test {
 protected:
  // A sound unit loaded with sound 7 and, when `plays`, playing instance 70.
  std::unique_ptr<SoundAmbient> sound_unit(bool plays) {
    auto unit = std::make_unique<SoundAmbient>(services);
    // The unit asks for a reload by itself: load takes only the path, yet the service must see
    // true.
    EXPECT_CALL(*services, load_sound_by_name("data/sounds/ambient/surf-soft", true)).WillOnce(Return(7));
    EXPECT_EQ(unit->load("data/sounds/ambient/surf-soft"), 7);
    if (plays) {
      // Any later call for this unit must name instance 70, not sound 7; mixing up the two ids
      // fails on the strict mock.
      EXPECT_CALL(*services, play_loaded_sound(7, false)).WillOnce(Return(70));
      EXPECT_TRUE(unit->play());
    }
    return unit;
  }

  std::shared_ptr<testing::StrictMock<MockAudioServices>> services =
      std::make_shared<testing::StrictMock<MockAudioServices>>();
};

TEST(VolumePercentageTest, CutsToTheRangeAndRoundsHalfUp) {
  const struct {
    float volume;
    // The product with 100 is rounded, then held to 0..100: 0.333 gives 33.3 and so 33, 0.996
    // gives 99.6 and so 100, 1.2 is cut to 100 and -1 raised to 0. A NaN counts as 0.
    int percentage;
  } cases[] = {{0.5f, 50}, {0.333f, 33}, {0.996f, 100}, {1.2f, 100}, {-1.0f, 0}, {std::nanf(""), 0}};
  for (const auto& entry : cases) EXPECT_EQ(volume_percentage(entry.volume), entry.percentage) << entry.volume;
}

TEST_F(AudioAmbientTest, ASoundUnitPlaysAndStopsItsOwnInstance) {
  auto unit = sound_unit(true);

  EXPECT_CALL(*services, is_sound_instance_playing(70)).WillOnce(Return(true));
  EXPECT_TRUE(unit->is_playing());
  EXPECT_CALL(*services, set_sound_instance_volume(70, 33));
  unit->set_volume(0.333f);
  // Stopping does not make the unit forget its instance, so its destructor releases 70 a second
  // time.
  EXPECT_CALL(*services, release_sound(70)).Times(2);  // at stop and again as the unit goes
  unit->stop();
  // Expected exactly once: the destructor must not unload the sound again after an explicit
  // unload.
  EXPECT_CALL(*services, unload_sound(7));
  unit->unload();
  unit.reset();
}

TEST_F(AudioAmbientTest, ASoundFadeTakesOneStepPerUpdateWhateverTheElapsedTime) {
  auto unit = sound_unit(true);
  double volume = 1.0;
  std::vector<double> levels;
  // Hands back the level last set, so the fade works from what the service reports at each update.
  EXPECT_CALL(*services, sound_instance_volume(70)).Times(4).WillRepeatedly([&](int) { return volume; });
  EXPECT_CALL(*services, set_sound_instance_level(70, _)).Times(3).WillRepeatedly([&](int, double level) {
    volume = level;
    levels.push_back(level);
  });
  EXPECT_CALL(*services, release_sound(70)).Times(2);  // at the fourth update and as the unit goes

  // Starting at 1.0 with a step of 0.25, three updates set 0.75, 0.5 and 0.25; the fourth would
  // reach 0 and releases the instance without setting a level.
  unit->fade_out(0.25);
  for (const float elapsed : {0.01f, 5.0f, 0.0f, 0.5f}) unit->update(elapsed);
  // Quarters are exact in binary, so the doubles can be compared without a tolerance.
  EXPECT_EQ(levels, (std::vector<double>{0.75, 0.5, 0.25}));
}

TEST_F(AudioAmbientTest, ASoundThatIsNotPlayingIgnoresVolumeAndFade) {
  auto unit = sound_unit(false);
  // None of these four calls, nor the unit's destruction, may reach the services, since no
  // expectation covers them.
  unit->set_volume(0.5f);
  unit->fade_out(0.25);
  unit->update(0.1f);
  unit->stop();
  // The question is still passed on, with 0 as the instance id of a unit that has not played.
  EXPECT_CALL(*services, is_sound_instance_playing(0)).WillOnce(Return(false));
  EXPECT_FALSE(unit->is_playing());
}

TEST_F(AudioAmbientTest, ASoundThatDidNotLoadDoesNotPlay) {
  SoundAmbient unit(services);
  EXPECT_CALL(*services, load_sound_by_name("missing", true)).WillOnce(Return(-1));
  EXPECT_EQ(unit.load("missing"), -1);
  // The failed id is passed on as it is; the unit reports failure because the service answers with
  // instance 0.
  EXPECT_CALL(*services, play_loaded_sound(-1, false)).WillOnce(Return(0));
  EXPECT_FALSE(unit.play());
  // With no sound loaded, unload must not call unload_sound, not even with -1.
  unit.unload();
}

TEST_F(AudioAmbientTest, AMusicUnitPlaysFadesAndStopsItsSong) {
  auto unit = std::make_unique<MusicAmbient>(services);
  EXPECT_CALL(*services, load_music("data/music/cove-day.ogg")).WillOnce(Return(3));
  EXPECT_EQ(unit->load("data/music/cove-day.ogg"), 3);

  EXPECT_CALL(*services, play_music(3, 0, true));
  EXPECT_TRUE(unit->play());
  EXPECT_CALL(*services, set_song_volume(3, 100));
  unit->set_volume(1.2f);
  EXPECT_CALL(*services, fade_out_music(3, true, 0.5));
  unit->fade_out(0.5);
  // No call is expected here: the service runs a music fade by itself, whereas a sound fade is
  // stepped by update.
  unit->update(0.1f);
  EXPECT_CALL(*services, is_music_playing(3)).WillOnce(Return(true));
  EXPECT_TRUE(unit->is_playing());
  EXPECT_CALL(*services, unload_music(3));
  unit->unload();
  // The unit keeps song id 3 after unload, so both the explicit stop and the destructor still name
  // it.
  EXPECT_CALL(*services, stop_music(3)).Times(2);  // at stop and again as the unit goes
  unit->stop();
  unit.reset();
}

TEST_F(AudioAmbientTest, AMusicUnitWhoseSongDidNotLoadDoesNothing) {
  MusicAmbient unit(services);
  EXPECT_CALL(*services, load_music("missing.ogg")).WillOnce(Return(-1));
  EXPECT_EQ(unit.load("missing.ogg"), -1);
  // Unlike a sound unit, a music unit does not pass the failed id to the play call; only the
  // is_playing question below reaches the service.
  EXPECT_FALSE(unit.play());
  unit.set_volume(0.5f);
  unit.fade_out(1.0);
  unit.stop();
  unit.unload();
  EXPECT_CALL(*services, is_music_playing(-1)).WillOnce(Return(false));
  EXPECT_FALSE(unit.is_playing());
}

TEST(SilentAudioTest, WithoutTheApplicationsServicesNothingPlays) {
  // Built without services, the units still accept calls: loading answers -1 and playing answers
  // false.
  SoundAmbient sound;
  MusicAmbient music;
  EXPECT_EQ(sound.load("data/sounds/ambient/surf-soft"), -1);
  EXPECT_EQ(music.load("data/music/cove-day.ogg"), -1);
  EXPECT_FALSE(sound.play());
  EXPECT_FALSE(music.play());
  EXPECT_FALSE(sound.is_playing());
}

}  // namespace
