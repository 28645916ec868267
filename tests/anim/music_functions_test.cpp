// The procedural music face over the application's music interface.
#include "animation/music_functions.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/KiteAppBase.hpp"
#include "engine/MusicInterface.hpp"

namespace {

namespace music = corva::kite;
using Log = std::vector<std::string>;

// Loads succeed for names that do not start with "missing"; every call is logged.
struct RecordingMusic : Kite::MusicInterface {
  // The log is held by reference and must outlive this object. The test declares its log before
  // the application that owns the recorder, so the log is destroyed last.
  explicit RecordingMusic(Log& log) : log(log) {}
  bool LoadMusic(int id, const std::string& file) override {
    log.push_back("load " + std::to_string(id) + " " + file);
    // Searching backwards from position 0 can match only at the very start, so this is a prefix
    // test. The attempt is already logged by then, so failed loads show up too.
    return file.rfind("missing", 0) != 0;
  }
  void UnloadMusic(int id) override { log.push_back("unload " + std::to_string(id)); }
  void PlayMusic(int id, int offset, bool noLoop) override {
    log.push_back("play " + std::to_string(id) + " " + std::to_string(offset) + (noLoop ? " once" : ""));
  }
  void StopMusic(int id) override { log.push_back("stop " + std::to_string(id)); }
  void PauseAllMusic() override { log.push_back("pause all"); }
  void ResumeAllMusic() override { log.push_back("resume all"); }
  // Answering yes for one id alone lets the test tell a forwarded answer from a constant one.
  bool IsPlaying(int id) override { return id == 1; }
  void FadeIn(int id, int offset, double speed, bool noLoop) override {
    // std::to_string writes a double with six decimals, which is why the expected log has 0.250000
    // for a speed of 0.25.
    log.push_back("fade in " + std::to_string(id) + " " + std::to_string(offset) + " " + std::to_string(speed) +
                  (noLoop ? " once" : ""));
  }
  void FadeOut(int id, bool stopWhenFaded, double speed) override {
    log.push_back("fade out " + std::to_string(id) + (stopWhenFaded ? " stop " : " ") + std::to_string(speed));
  }
  void SetSongVolume(int id, double volume) override {
    log.push_back("volume " + std::to_string(id) + " " + std::to_string(volume));
  }
  Log& log;
};

TEST(MusicFunctions, WithoutAnApplicationNothingLoadsOrPlays) {
  // The checks below mean something only while no application exists, so the test stops here if
  // one does.
  ASSERT_EQ(Kite::gAppBase, nullptr);
  EXPECT_EQ(music::load_music("song.ogg"), -1);
  music::play_music(0, 0, false);
  music::fade_out_music(0, true, 0.1);
  music::set_song_volume(0, 50);
  EXPECT_FALSE(music::is_music_playing(0));
}

TEST(MusicFunctions, SongsGetIdsInLoadOrderAndCallsReachTheInterface) {
  Log log;
  Kite::KiteAppBase app;
  app.musicInterface = std::make_unique<RecordingMusic>(log);
  const std::int32_t first = music::load_music("beach.ogg");
  EXPECT_EQ(music::load_music("missing.ogg"), -1);  // uses up no id
  const std::int32_t second = music::load_music("storm.ogg");
  // Ids are compared relative to the first one, so the test doesn't depend on where numbering
  // starts.
  EXPECT_EQ(second, first + 1);
  music::play_music(second, 3, true);
  music::fade_in_music(first, 0, 0.25, false);
  music::fade_out_music(first, true, 0.5);
  // The caller gives a percentage and the interface receives a fraction: 40 arrives as 0.4.
  music::set_song_volume(second, 40);
  music::pause_all_music();
  music::resume_all_music();
  music::stop_music(second);
  music::unload_music(first);
  const auto id = [](std::int32_t n) { return std::to_string(n); };
  // The failed load carries the same id as the storm.ogg load after it: the id is offered to the
  // interface first and used up only when the load succeeds.
  EXPECT_EQ(log, (Log{"load " + id(first) + " beach.ogg", "load " + id(second) + " missing.ogg",
                      "load " + id(second) + " storm.ogg", "play " + id(second) + " 3 once",
                      "fade in " + id(first) + " 0 0.250000", "fade out " + id(first) + " stop 0.500000",
                      "volume " + id(second) + " 0.400000", "pause all", "resume all", "stop " + id(second),
                      "unload " + id(first)}));
  EXPECT_EQ(music::is_music_playing(1), true);
  EXPECT_EQ(music::is_music_playing(2), false);
}

}  // namespace
