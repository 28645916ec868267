// The ambient sound of a level on the packed content: the first beach's
// document starts its pieces through the game's own audio once the first
// level plays, each after its start delay, from the sounds the content has.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/AudioServices.hpp"
#include "corva/kite/sound/sound_loader.hpp"
#include "gui/screens/GameScreen.hpp"
#include "gui/screens/MainMenuScreen.hpp"
#include "gui/screens/NewPlayerScreen.hpp"
#include "platform/window_messages.hpp"
#include "screens/own_screen_fixture.hpp"

namespace screens_test {
namespace {

namespace core = corva::tidewell::core;
namespace gui = corva::tidewell::gui;


// The game's audio, with every file asked for and every start written down
// with the level's time.
class RecordedAudio : public core::AudioServices {
 public:
  explicit RecordedAudio(std::shared_ptr<core::AudioServices> game) : game_(std::move(game)) {}

  int load_sound_by_name(const std::string& path, bool reload) override {
    loads.push_back(path);
    // The wrapped audio hands out the id, and the path is kept under it because play_loaded_sound
    // gets only the id. An id given out again takes the newer path.
    const int id = game_->load_sound_by_name(path, reload);
    names_[id] = path;
    return id;
  }
  void unload_sound(int id) override { game_->unload_sound(id); }
  int play_loaded_sound(int id, bool flag) override {
    // An id that was not loaded through this object has no name, so its start is written down with
    // an empty one.
    starts.push_back({names_[id], now_ms});
    return game_->play_loaded_sound(id, flag);
  }
  void release_sound(int instance) override { game_->release_sound(instance); }
  bool is_sound_instance_playing(int instance) override { return game_->is_sound_instance_playing(instance); }
  double sound_instance_volume(int instance) override { return game_->sound_instance_volume(instance); }
  void set_sound_instance_level(int instance, double volume) override {
    game_->set_sound_instance_level(instance, volume);
  }
  void set_sound_instance_volume(int instance, int percentage) override {
    game_->set_sound_instance_volume(instance, percentage);
  }
  int load_music(const std::string& path) override {
    // Music goes into the list of loads but not into names_: play_music passes straight through
    // and writes down no start.
    loads.push_back(path);
    return game_->load_music(path);
  }
  void unload_music(int song) override { game_->unload_music(song); }
  void play_music(int song, int offset, bool flag) override { game_->play_music(song, offset, flag); }
  void stop_music(int song) override { game_->stop_music(song); }
  bool is_music_playing(int song) override { return game_->is_music_playing(song); }
  void set_song_volume(int song, int percentage) override { game_->set_song_volume(song, percentage); }
  void fade_out_music(int song, bool flag, double speed) override { game_->fade_out_music(song, flag, speed); }

  std::vector<std::string> loads;
  std::vector<std::pair<std::string, int>> starts;
  // Set by the test, not read from a clock. It stays 0 until the test's loop moves it on, so a
  // start before then is stamped 0.
  int now_ms = 0;

 private:
  std::shared_ptr<core::AudioServices> game_;
  std::map<int, std::string> names_;
};

class AmbientLevelTest : public OwnScreenTest {
 protected:
  void SetUp() override {
    UsePackedGameWithoutThreads();
    ConfigureUser("screen", "acceleration_3d=\"false\" full_screen=\"false\"");
  }
  void TearDown() override {
    core::set_audio_services(game_audio);
    // The listener holds a reference to a vector local to the test body, so it must not stay
    // registered once the test is over.
    corva::kite::set_sound_miss_listener(nullptr);
  }

  // Looks through the whole stack, not just its top, so a level under another screen is found too;
  // null while there is none.
  gui::GameScreen* game() const {
    for (auto* screen : screens().stack())
      if (auto* level = dynamic_cast<gui::GameScreen*>(screen)) return level;
    return nullptr;
  }

  // Held by the fixture so that TearDown can put it back even when a failed ASSERT leaves the test
  // body early.
  std::shared_ptr<core::AudioServices> game_audio;
};

TEST_F(AmbientLevelTest, TheFirstBeachsSurfAndGullsStartAfterTheirDelaysOnTheFirstLevel) {
  Start();
  ASSERT_TRUE(RunUntil([this] { return top<gui::NewPlayerScreen>() != nullptr; }, 20000, true));
  RunFor(400, true);
  Type(L"Marina");
  Press(platform::VK_RETURN);
  RunFor(400, true);
  ASSERT_NE(top<gui::MainMenuScreen>(), nullptr);
  game_audio = core::audio_services();
  auto audio = std::make_shared<RecordedAudio>(game_audio);
  // Goes in before the click on play, so that sounds loaded for the level from here on have their
  // names known when they start.
  core::set_audio_services(audio);
  std::vector<std::string> missing;
  corva::kite::set_sound_miss_listener([&missing](const std::string& name) { missing.push_back(name); });

  ClickAt(packed_play_x, packed_play_y);
  ASSERT_TRUE(RunUntil([this] { return game() != nullptr && game()->is_level_started(); }, 30000, true));
  // Counts 20 ms for each of 600 ticks, enough to pass the gulls' latest first call at 10 s. The
  // time moves on after the tick, so a start during the first one is stamped 0.
  for (; audio->now_ms < 12000; audio->now_ms += 20) Tick();

  std::vector<std::string> surf, gulls;
  for (const auto& [name, ms] : audio->starts) {
    // Starts are kept in the order they happen, so the front of each list is the earliest. Part of
    // the name is enough to match, whatever folder or ending the path has.
    if (name.find("surf-soft") != std::string::npos) surf.push_back(std::to_string(ms));
    if (name.find("gull-call") != std::string::npos) gulls.push_back(std::to_string(ms));
  }
  // The surf waits 0 to 2 s and then 9 to 14 s; the gulls 4 to 10 s first.
  ASSERT_FALSE(surf.empty()) << "the surf plays";
  // The longest first wait, 2000 ms, plus one tick of 20 ms; the gulls' upper limit is made the
  // same way, 10000 + 20.
  EXPECT_LE(std::stoi(surf.front()), 2020);
  ASSERT_FALSE(gulls.empty()) << "the gulls call";
  EXPECT_GE(std::stoi(gulls.front()), 4000);
  EXPECT_LE(std::stoi(gulls.front()), 10020);
  // Only misses with "ambient" in their name fail the test; others are let pass.
  for (const std::string& name : missing)
    EXPECT_EQ(name.find("ambient"), std::string::npos) << name << " is in the packed content";
}

}  // namespace
}  // namespace screens_test
