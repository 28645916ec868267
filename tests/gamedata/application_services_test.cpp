// The game data's connection to the application layer: sounds through the
// sound loader, music through the music functions, animations through the
// common skin.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/AnimationLoader.hpp"
#include "core/AnimationRender.hpp"
#include "core/ApplicationAudioServices.hpp"
#include "core/SkinAnimationLoader.hpp"
#include "core/application_services.hpp"
#include "engine/KiteAppBase.hpp"
#include "engine/MusicInterface.hpp"
#include "engine/PakInterface.hpp"
#include "engine/SoundManager.hpp"
#include "support/QuietSoundManager.hpp"

namespace {

using namespace corva::tidewell::core;

// Loads every sound name as id 7, a second long, and records what it was asked.
class NamedSounds : public test_support::QuietSoundManager {
 public:
  int LoadSound(const std::string& name) override {
    names.push_back(name);
    // Each name gets the same id, so the 7 a test sees coming back from load_sound_by_name was
    // handed out here.
    return 7;
  }
  using QuietSoundManager::LoadSound;
  // The id is stored as an int so that the list compares directly with a std::vector<int>.
  void ReleaseSound(unsigned id) override { released.push_back(static_cast<int>(id)); }
  double GetSoundLength(int) override { return 1; }

  std::vector<std::string> names;
  std::vector<int> released;
};

// Loads every song and records the calls.
class RecordingMusic : public Kite::MusicInterface {
 public:
  bool LoadMusic(int songId, const std::string& file) override {
    // The song id goes into the text because the music functions pick it; a test builds its
    // expected strings from the id it was given.
    calls.push_back("load " + std::to_string(songId) + " " + file);
    return true;
  }
  void PlayMusic(int songId, int offset, bool noLoop) override {
    // std::to_string turns the bool into a number, so noLoop shows up as "1" or "0".
    calls.push_back("play " + std::to_string(songId) + " " + std::to_string(offset) + " " + std::to_string(noLoop));
  }
  void SetSongVolume(int songId, double volume) override {
    // std::to_string writes a double with six decimals: 0.5 is recorded as "0.500000".
    calls.push_back("volume " + std::to_string(songId) + " " + std::to_string(volume));
  }
  void FadeOut(int songId, bool stop, double speed) override {
    calls.push_back("fade " + std::to_string(songId) + " " + std::to_string(stop) + " " + std::to_string(speed));
  }
  std::vector<std::string> calls;
};

class ApplicationServicesTest : public ::testing::Test {
 protected:
  ApplicationServicesTest() {
    auto sound_manager = std::make_unique<NamedSounds>();
    // The application owns the fake after the move; the raw pointer is taken first and stays good
    // only while app keeps this sound manager.
    sounds = sound_manager.get();
    app.soundManager = std::move(sound_manager);
    auto music_interface = std::make_unique<RecordingMusic>();
    music = music_interface.get();
    app.musicInterface = std::move(music_interface);
    install_application_services();
  }
  // The body runs before the members are destroyed, so the global audio services and animation
  // loader are dropped while app and its fakes still exist.
  ~ApplicationServicesTest() override {
    set_audio_services(nullptr);
    set_animation_loader(nullptr);
    // The application takes the process's archive interface with it.
    if (Kite::gPakInterface == nullptr) Kite::gPakInterface = new Kite::PakInterface;
  }

  Kite::KiteAppBase app;
  NamedSounds* sounds = nullptr;
  RecordingMusic* music = nullptr;
};

TEST_F(ApplicationServicesTest, SoundsGoThroughTheSoundLoader) {
  ASSERT_NE(dynamic_cast<ApplicationAudioServices*>(audio_services().get()), nullptr);
  EXPECT_EQ(audio_services()->load_sound_by_name("sounds/waves.ogg", false), 7);
  // The manager gets the name without its extension and with a backslash for the slash:
  // "sounds/waves.ogg" arrives as "sounds\waves".
  EXPECT_EQ(sounds->names, std::vector<std::string>{"sounds\\waves"});
  // No engine instance: nothing plays and nothing is known of the handle.
  EXPECT_EQ(audio_services()->play_loaded_sound(7, false), 0);
  // Handle 1 was never given out, as the play above returned 0; such a handle reads as not playing
  // and at volume 0.
  EXPECT_FALSE(audio_services()->is_sound_instance_playing(1));
  EXPECT_EQ(audio_services()->sound_instance_volume(1), 0.0);
  audio_services()->unload_sound(7);
  EXPECT_EQ(sounds->released, std::vector<int>{7});
}

TEST_F(ApplicationServicesTest, MusicGoesThroughTheMusicFunctions) {
  const int song = audio_services()->load_music("music/theme.ogg");
  ASSERT_GE(song, 0);
  audio_services()->play_music(song, 0, true);
  // The percentage reaches the music interface as a fraction: 50 becomes 0.5.
  audio_services()->set_song_volume(song, 50);
  audio_services()->fade_out_music(song, true, 0.5);
  const std::string id = std::to_string(song);
  // Comparing the whole list checks the order too, and that no further call was made.
  EXPECT_EQ(music->calls, (std::vector<std::string>{"load " + id + " music/theme.ogg", "play " + id + " 0 1",
                                                    "volume " + id + " 0.500000", "fade " + id + " 1 0.500000"}));
}

TEST_F(ApplicationServicesTest, AnimationsComeFromTheCommonSkinWhichIsNotThereYet) {
  ASSERT_NE(dynamic_cast<SkinAnimationLoader*>(&animation_loader()), nullptr);
  const auto render = animation_loader().load_render("anim/gull.a3d");
  // A render comes back even when there is no animation behind it, so callers have to ask
  // has_animation() and not test for null.
  ASSERT_NE(render, nullptr);
  EXPECT_FALSE(render->has_animation());
}

}  // namespace
