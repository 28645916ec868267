// The options record: read from the user configuration document, volumes to
// the engine at once, screen mode and cursors on apply.
#include "gui/screens/OptionsSettings.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "corva/kite/ConfigDocument.hpp"
#include "corva/kite/screens/KiteScreenSystem.hpp"
#include "engine/KiteAppBase.hpp"

namespace {

using corva::kite::user_config;
using corva::tidewell::gui::OptionsSettings;

// Records the mode switches and volumes the engine is asked for.
class RecordingApp : public Kite::KiteAppBase {
 public:
  using Kite::KiteAppBase::ChangeScreenMode;
  // Notes the request as text and switches nothing: windowed false, 3D true and force false become
  // "full 3d".
  void ChangeScreenMode(bool windowed_mode, bool want_3d, bool force) override {
    mode_changes.push_back(std::string(windowed_mode ? "windowed" : "full") + (want_3d ? " 3d" : " 2d") +
                           (force ? " forced" : ""));
    // Keeps the engine's own flag in step with the request. A later apply can then see that the
    // mode is already right, which the test with two applies relies on.
    windowed = windowed_mode;
  }
  void SetSfxVolume(double volume) override { sound_volumes.push_back(volume); }
  void SetMusicVolume(double volume) override { music_volumes.push_back(volume); }

  std::vector<std::string> mode_changes;
  std::vector<double> sound_volumes;
  std::vector<double> music_volumes;
};

class Options : public ::testing::Test {
 protected:
  // The user configuration is shared by the whole process. Its sections are copied and then
  // emptied, so each test starts without keys, and the destructor puts the copy back.
  Options() : saved_sections_(user_config().sections) { user_config().sections.clear(); }
  ~Options() override { user_config().sections = saved_sections_; }

  // The fallback text makes an absent key differ from one that holds an empty value.
  static std::string text(const std::string& key) { return user_config().get<std::string>(key, "<missing>"); }
  // Fills in all five keys the record reads; 3D is always on and custom cursors are always off, so
  // tests vary just the mode and the volumes.
  static void write_all(const std::string& full_screen, int sound, int music) {
    user_config().add("screen/@full_screen", full_screen);
    user_config().add("screen/@acceleration_3d", "true");
    user_config().add("screen/@custom_cursors", "false");
    user_config().add("sound/@volume", std::to_string(sound));
    user_config().add("music/@volume", std::to_string(music));
  }

  // OptionsSettings is given only the screen system, yet its volumes arrive here, so this object
  // must exist before a test builds the settings.
  RecordingApp app;
  corva::kite::ScreenSystem screens{nullptr, nullptr};

 private:
  decltype(user_config().sections) saved_sections_;
};

TEST_F(Options, MissingKeysAreWrittenWithTheirStartValuesAndTheVolumesReachTheEngine) {
  // One key is present beforehand to show that start values fill gaps and do not overwrite: 80
  // stays, while the absent music volume becomes 50. The engine gets percents as fractions, 0.8
  // and 0.5.
  user_config().add("sound/@volume", "80");
  OptionsSettings settings(screens);

  EXPECT_EQ(text("screen/@full_screen"), "false");
  EXPECT_EQ(text("screen/@acceleration_3d"), "true");
  EXPECT_EQ(text("screen/@custom_cursors"), "true");
  EXPECT_EQ(text("sound/@volume"), "80");
  EXPECT_EQ(text("music/@volume"), "50");
  EXPECT_FALSE(settings.full_screen());
  EXPECT_TRUE(settings.custom_cursors());
  EXPECT_EQ(settings.sound_volume(), 80);
  EXPECT_EQ(settings.music_volume(), 50);
  EXPECT_EQ(app.sound_volumes, std::vector<double>{0.8});
  EXPECT_EQ(app.music_volumes, std::vector<double>{0.5});
  EXPECT_TRUE(app.mode_changes.empty());
}

// The user file may hold any number; the mixer and the sliders take percents.
TEST_F(Options, VolumesOutsideZeroToOneHundredAreClampedFromTheFileAndTheSetters) {
  // Reading turns -20 into 0 and 250 into 100, and the setters below do the same with 140 and -1.
  // The engine receives the clamped values straight away, and apply() stores them.
  write_all("0", -20, 250);
  OptionsSettings settings(screens);
  EXPECT_EQ(settings.sound_volume(), 0);
  EXPECT_EQ(settings.music_volume(), 100);

  settings.set_sound_volume(140);
  settings.set_music_volume(-1);
  EXPECT_EQ(settings.sound_volume(), 100);
  EXPECT_EQ(settings.music_volume(), 0);
  EXPECT_EQ(app.sound_volumes, (std::vector<double>{0.0, 1.0}));
  EXPECT_EQ(app.music_volumes, (std::vector<double>{1.0, 0.0}));
  settings.apply();
  EXPECT_EQ(text("sound/@volume"), "100");
  EXPECT_EQ(text("music/@volume"), "0");
}

TEST_F(Options, ApplyingAVolumeAloneLeavesTheScreenModeAndStoresAllFive) {
  write_all("0", 40, 60);
  // Turned on beforehand so that apply() has something to change: the record says false, and the
  // cursors must end up off.
  app.EnableCustomCursors(true);
  OptionsSettings settings(screens);
  settings.set_music_volume(70);
  settings.apply();

  EXPECT_TRUE(app.mode_changes.empty());
  EXPECT_FALSE(app.customCursorsEnabled);  // switched to the record's value every time
  EXPECT_EQ(text("screen/@full_screen"), "0");
  // The file said "true" and apply() writes "1", so applying rewrites the flags as digits even
  // when their values have not changed.
  EXPECT_EQ(text("screen/@acceleration_3d"), "1");
  EXPECT_EQ(text("screen/@custom_cursors"), "0");
  EXPECT_EQ(text("sound/@volume"), "40");
  EXPECT_EQ(text("music/@volume"), "70");
}

TEST_F(Options, FullScreenSwitchesTheModeOnceAcrossTwoApplies) {
  write_all("0", 50, 50);
  OptionsSettings settings(screens);
  // Setting the flag only changes the record. The first apply() asks the engine for the mode, and
  // the second finds it already in place and asks for nothing, which leaves a single entry.
  settings.set_full_screen(true);
  settings.set_custom_cursors(true);
  settings.apply();
  settings.apply();

  EXPECT_EQ(app.mode_changes, std::vector<std::string>{"full 3d"});
  EXPECT_TRUE(app.customCursorsEnabled);
  EXPECT_EQ(text("screen/@full_screen"), "1");
  EXPECT_TRUE(settings.full_screen());
}

}  // namespace
