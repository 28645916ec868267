// The sound loader: names to ids with load counts, failed names, placeholders
// for missing sounds, play handles, and random variants, heard through the
// offline audio driver.
#include "corva/kite/sound/sound_loader.hpp"
#include "corva/kite/sound/SoundLoaderLayer.hpp"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "corva/LogFileBuf.hpp"
#include "corva/LogStream.hpp"
#include "engine/converted_sound_cache.hpp"
#include "platform/crt_random.hpp"
#include "platform/file_system.hpp"
#include "sound_world.hpp"
#include "support/TempFolder.hpp"

namespace {

namespace sound = corva::kite;

std::string log_text() {
  corva::default_log_stream()->flush();
  return test_support::read_file(corva::default_log_stream()->buffer()->file_name());
}

class SoundLoaderTest : public ::testing::Test {
 protected:
  // Where the sound's converted copy (or placeholder) lies on the disk.
  std::string cache_file(const std::string& name) {
    return platform::disk_path(Kite::ConvertedSoundFileName(world_.sounds().GetCacheFolder(), name).c_str());
  }
  layer_media_test::SoundWorld world_;
};

TEST_F(SoundLoaderTest, OneSoundUnderEitherSeparatorAndExtensionIsCountedPerLoad) {
  world_.write_wave("sfx/pop.wav", 100);
  const std::int32_t id = sound::load_sound_by_name("sfx/pop.ogg", false);
  ASSERT_NE(id, -1);
  EXPECT_EQ(world_.sounds().GetSoundFileName(static_cast<unsigned>(id)), "sfx\\pop");
  EXPECT_EQ(sound::load_sound_by_name("sfx\\pop", false), id);
  EXPECT_NEAR(sound::sound_length(id), 100.0 / 22050, 1e-6);

  sound::unload_sound(id);
  EXPECT_EQ(world_.sounds().GetNumSounds(), 1);  // one load still holds it
  sound::unload_sound(id);
  EXPECT_EQ(world_.sounds().GetNumSounds(), 0);

  ASSERT_TRUE(world_.sounds().LoadSound(3u, "sfx/pop"));
  sound::unload_sound(3);  // never loaded by name: released at once
  EXPECT_EQ(world_.sounds().GetNumSounds(), 0);
  sound::unload_sound(-1);
}

TEST_F(SoundLoaderTest, AFailedNameStaysFailedUnlessACallInsists) {
  EXPECT_EQ(sound::load_sound_by_name("late", false), -1);
  world_.write_wave("late.wav", 50);
  EXPECT_EQ(sound::load_sound_by_name("late", false), -1);
  EXPECT_EQ(sound::play_sound("late", false, false), 0);
  // The engine kept the failed name on an empty id; the loader loads it again
  // from the file rather than handing out an id that plays nothing.
  const std::int32_t id = sound::load_sound_by_name("late", true);
  ASSERT_NE(id, -1);
  EXPECT_GT(sound::sound_length(id), 0.0);
  EXPECT_NE(sound::play_loaded_sound(id, false), 0);
}

// The listener hears what the content lacks, even where a placeholder then
// stands in for it, and nothing of what it holds.
TEST_F(SoundLoaderTest, TheMissListenerHearsEachSoundWithoutAFile) {
  std::vector<std::string> missed;
  sound::set_sound_miss_listener([&missed](const std::string& name) { missed.push_back(name); });
  world_.write_wave("here.wav", 50);
  EXPECT_NE(sound::load_sound_by_name("here", false), -1);
  // Once: the second insisting play finds the placeholder of the first.
  EXPECT_NE(sound::play_sound("gone/boom", false, true), 0);
  EXPECT_NE(sound::play_sound("gone/boom", false, true), 0);
  sound::set_sound_miss_listener(nullptr);
  EXPECT_EQ(sound::load_sound_by_name("absent", false), -1);
  EXPECT_EQ(missed, std::vector<std::string>{"gone/boom"});
}

TEST_F(SoundLoaderTest, InsistingOnAMissingSoundWritesASilentPlaceholderInTheCache) {
  const std::int32_t handle = sound::play_sound("sfx/boom.ogg", false, true);
  const std::string placeholder = test_support::read_file(cache_file("sfx\\boom"));
  ASSERT_EQ(placeholder.size(), 50u);
  EXPECT_EQ(placeholder.substr(0, 16), std::string("RIFF*\0\0\0WAVEfmt ", 16));
  EXPECT_EQ(placeholder.substr(36, 10), std::string("\x12\0data\x04\0\0\0", 10));
  EXPECT_EQ(placeholder.substr(46), std::string(4, '\0'));
  EXPECT_EQ(platform::file_attributes(world_.media().file("sfx/boom.wav").c_str()), platform::invalid_file_attributes);
  // The silent sound plays at once, and the next insisting load finds it.
  EXPECT_NE(handle, 0);
  EXPECT_TRUE(sound::is_playing(handle));
  EXPECT_NE(sound::load_sound_by_name("sfx/boom", true), -1);
  EXPECT_EQ(log_text().find("can't load sound: sfx\\boom"), std::string::npos);
}

TEST_F(SoundLoaderTest, AnExistingFileIsNeverReplacedByAPlaceholder) {
  test_support::write_file(cache_file("kept"), "not a wave");
  sound::create_placeholder_wave(cache_file("kept"));
  EXPECT_EQ(test_support::read_file(cache_file("kept")), "not a wave");
}

TEST_F(SoundLoaderTest, AFullTableLogsTheNameAndTheNumberOfSounds) {
  world_.write_wave("filler.wav", 10);
  for (unsigned id = 0; id < 512; ++id) ASSERT_TRUE(world_.sounds().LoadSound(id, "filler"));
  EXPECT_EQ(sound::load_sound_by_name("sfx/overflow", true), -1);
  EXPECT_NE(log_text().find("can't load sound: sfx\\overflow num loaded sources: 512\n"), std::string::npos);
}

TEST_F(SoundLoaderTest, HandlesCountUpAndSteerTheirInstance) {
  world_.write_wave("tone.wav", 22050);
  const std::int32_t first = sound::play_sound("tone", true, false);
  const std::int32_t second = sound::play_sound("tone", false, false);
  EXPECT_GE(first, 1);
  EXPECT_EQ(second, first + 1);
  sound::set_playing_volume_percent(first, 40);
  EXPECT_DOUBLE_EQ(sound::playing_volume(first), 0.4);
  sound::set_sound_position(first, 0.5f);
  sound::fade_out_sound(first, true, 0.5);
  sound::fade_in_sound(second, 0.5);
  EXPECT_TRUE(sound::is_playing(first));

  sound::release_sound(first);
  EXPECT_FALSE(sound::is_playing(first));
  EXPECT_EQ(sound::playing_volume(first), 0.0);
  sound::release_sound(first);  // unknown now: nothing
  EXPECT_EQ(sound::play_loaded_sound(-1, false), 0);

  // A sound that has finished is released by the next play.
  world_.media().audio().render(44100 * 3);
  EXPECT_FALSE(sound::is_playing(second));
  sound::play_sound("tone", false, false);
  EXPECT_EQ(sound::playing_volume(second), 0.0);
}

// At the application's end every instance still playing is stopped and
// released, so that nothing of the old sound manager is touched by the
// plays of a later application.
TEST_F(SoundLoaderTest, ReleasingAllSoundsForgetsEveryPlayingInstance) {
  world_.write_wave("tone.wav", 22050);
  const std::int32_t looping = sound::play_sound("tone", true, false);
  const std::int32_t once = sound::play_sound("tone", false, false);
  ASSERT_TRUE(sound::is_playing(looping));
  ASSERT_TRUE(sound::is_playing(once));
  sound::release_all_sounds();
  EXPECT_FALSE(sound::is_playing(looping));
  EXPECT_FALSE(sound::is_playing(once));
  world_.media().audio().render(4410);
  EXPECT_GT(sound::play_sound("tone", false, false), once) << "plays on with new handles";
  sound::release_all_sounds();
}

// How often each of the variants was played, read from the load counts: each
// unload gives back one load until the engine releases the sound.
std::map<std::string, int> plays_of(layer_media_test::SoundWorld& world, const std::vector<std::string>& names) {
  std::map<std::string, int> plays;
  for (const std::string& name : names) {
    const std::int32_t id = sound::load_sound_by_name(name, false);
    int loads = 0;
    while (world.sounds().GetSoundLength(id) > 0 && loads < 10000) {
      sound::unload_sound(id);
      ++loads;
    }
    plays[name] = loads - 1;  // less the load that found the id here
  }
  return plays;
}

TEST_F(SoundLoaderTest, RandomVariantsStopAtTheFirstMissingNumberAndFavourTheMiddle) {
  for (const char* name : {"sfx/splash_0.wav", "sfx/splash_1.wav", "sfx/splash_3.wav"}) world_.write_wave(name, 10);
  for (const char* name : {"sfx/wave_0.wav", "sfx/wave_1.wav", "sfx/wave_2.wav"}) world_.write_wave(name, 10);
  platform::crt_srand(1);
  constexpr int plays = 400;
  for (int i = 0; i < plays; ++i) {
    sound::release_sound(sound::play_random_sound("sfx/splash", false));
    sound::release_sound(sound::play_random_sound("sfx/wave", false));
  }
  const auto two = plays_of(world_, {"sfx\\splash_0", "sfx\\splash_1", "sfx\\splash_3"});
  EXPECT_NEAR(two.at("sfx\\splash_0"), plays / 2, plays / 10);
  EXPECT_NEAR(two.at("sfx\\splash_1"), plays / 2, plays / 10);
  EXPECT_EQ(two.at("sfx\\splash_3"), 0);
  const auto three = plays_of(world_, {"sfx\\wave_0", "sfx\\wave_1", "sfx\\wave_2"});
  EXPECT_NEAR(three.at("sfx\\wave_0"), plays / 4, plays / 10);
  EXPECT_NEAR(three.at("sfx\\wave_1"), plays / 2, plays / 10);
  EXPECT_NEAR(three.at("sfx\\wave_2"), plays / 4, plays / 10);

  // Without variants the name itself plays, insisting.
  world_.write_wave("sfx/single.wav", 10);
  EXPECT_NE(sound::play_random_sound("sfx/single", false), 0);
}

// The file system sees a name only up to a NUL: every numbered variant of
// "sfx/boom\0" would be the file "sfx/boom", and the search never ended
// (this call did not return).
TEST_F(SoundLoaderTest, ANameHoldingANulHasNoNumberedVariants) {
  world_.write_wave("sfx/boom", 10);
  sound::release_sound(sound::play_random_sound(std::string("sfx/boom\0", 9), false));
}

TEST_F(SoundLoaderTest, AnimationsPlayTheirSoundsThroughTheLoader) {
  world_.write_wave("anim/chime.wav", 2205);
  corva::kite::SoundLoaderLayer layer;
  const std::int32_t id = layer.load_sound_by_name("anim/chime");
  ASSERT_NE(id, -1);
  EXPECT_NEAR(layer.sound_length(id), 0.1, 1e-6);
  const std::int32_t instance = layer.play_loaded_sound(id, true);
  EXPECT_TRUE(sound::is_playing(instance));
  layer.fade_out_sound(instance, true, 0.1);
  layer.release_sound(instance);
  EXPECT_FALSE(sound::is_playing(instance));
  layer.unload_sound(id);
  EXPECT_EQ(world_.sounds().GetNumSounds(), 0);
  EXPECT_NE(layer.load_sound_by_name("anim/missing"), -1);  // insisting: a silent placeholder
}

}  // namespace
