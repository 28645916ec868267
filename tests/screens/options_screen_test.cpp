/*
 * Drives the options dialog through simulated mouse and key input and checks what it writes to the
 * user's configuration, what it plays and how it closes. The fixture starts the application on a
 * small skin of its own, and Open puts the dialog on the screen stack with a close handler that
 * counts the closing and pops it. Values a test stores before Open are what the dialog starts
 * from; later reads of user_config show what the dialog has stored. Sounds are counted by the gap
 * between play handles, so started sounds are released before the application is destroyed, at the
 * end of a test or in a restart.
 */
#include <gtest/gtest.h>

#include "corva/kite/ConfigDocument.hpp"
#include "corva/kite/screens/ImageCheckButton.hpp"
#include "corva/kite/screens/Slidebar.hpp"
#include "corva/kite/screens/StringPushButton.hpp"
#include "corva/kite/sound/sound_loader.hpp"
#include "gui/screens/CreditsScreen.hpp"
#include "gui/screens/OptionsScreen.hpp"
#include "screens/own_screen_fixture.hpp"
#include "support/SoundFixtures.hpp"

namespace screens_test {
namespace {

using corva::kite::user_config;
using corva::tidewell::gui::OptionsScreen;

// The sliders are 220 wide with a 20-pixel thumb: 200 pixels of travel.
constexpr int slider_travel = 200;
// The skin in options_content names the same sound without the leading "data/", so the two paths
// must be changed together.
const std::string measuring_sound = "data/sounds/measure.wav";

Content options_content() {
  Content content;
  content.language_properties =
      "<options position=\"312; 184\" dimensions=\"400; 400\">"
      "<ok position=\"40; 330\" dimensions=\"120; 40\"/><credits position=\"240; 330\" dimensions=\"120; 40\"/>"
      "<full-screen position=\"300; 40\" dimensions=\"40; 40\"/><custom-cursors position=\"300; 100\" "
      "dimensions=\"40; 40\"/></options>";
  // The sliders are placed by the common skin.
  content.common_properties =
      "<options><sound-volume position=\"40; 170\" dimensions=\"220; 20\"/>"
      "<music-volume position=\"40; 230\" dimensions=\"220; 20\"/><measuring-sound path=\"sounds/measure.wav\"/>"
      "</options>";
  content.texts = "<options><ok label=\"OK\"/><credits label=\"Credits\"/></options>";
  std::string looks;
  // Each box gets a picture for both its states, with ids such as
  // root/options/full-screen/checked-normal.
  for (const char* box : {"full-screen", "custom-cursors"})
    for (const char* look : {"normal", "checked-normal"})
      looks += std::string("<Image id=\"root/options/") + box + "/" + look + "\" path=\"data/test/box.png\"/>";
  std::string sliders;
  for (const char* slider : {"sound-volume", "music-volume"})
    sliders += std::string("<Image id=\"root/options/") + slider + "/thumb\" path=\"data/test/thumb.png\"/>" +
               "<Image id=\"root/options/" + slider + "/track\" path=\"data/test/track.png\"/>";
  content.resources = "<Resources id=\"root/options\">" + font_resource("root/text-buttons/menu/font") +
                      "</Resources><Resources id=\"Options\">" + looks + sliders + "</Resources>";
  return content;
}

class OptionsScreenTest : public OwnScreenTest {
 protected:
  void SetUp() override {
    // The pictures and the sound can be written after the start because the dialog's resource
    // group loads only once Open shows it.
    StartWith(options_content());
    WritePicture("data/test/box.png", 40, 40);
    WritePicture("data/test/thumb.png", 20, 20);
    WritePicture("data/test/track.png", 60, 20);
    const std::string wave = test_support::WaveFile(1, 22050, 16, test_support::Pcm16({0, 1000, 0, -1000}));
    world.write(measuring_sound, wave);
  }

  void Open() {
    options = corva::tidewell::gui::create_options_screen(screens());
    options->set_close_handler([this] {
      ++closes;
      screens().pop_screen();
    });
    ShowModal(options);
    Tick();  // the group loads in the first update, the controls appear in the next
    Tick();
    ASSERT_NE(options->sound_slider(), nullptr);
  }
  // The table of playing sounds is the process's and would outlive the
  // application's sound manager: every sound started is released before
  // the application goes.
  void TearDown() override { ReleaseSounds(); }
  // Handles count up from 1, so playing one more sound gives the highest handle in use, and the
  // loop releases it with all those before it. If the play fails and returns 0, the loop does
  // nothing.
  void ReleaseSounds() {
    const int latest = corva::kite::play_sound(measuring_sound, false, false);
    for (int handle = 1; handle <= latest; ++handle) corva::kite::release_sound(handle);
  }

  // Closes the application (which saves the user's configuration) and starts it again.
  void Restart() {
    // The order matters: sounds go while their sound manager still exists, and the fixture's hold
    // on the dialog is dropped before the application that showed it.
    ReleaseSounds();
    options.reset();
    app.reset();
    // What survives is what was saved: nothing of the document stays in memory.
    user_config().sections.clear();
    // The new application has its own screens and session controller, so the quiet controller has
    // to be built over the new one and set again.
    Start();
    game_controller = screens().session_controller();
    controller = std::make_shared<QuietSessionController>(*game_controller);
    screens().set_session_controller(controller);
  }

  // How many sounds were started by the call: the play handles count up.
  int SoundsPlayedBy(const std::function<void()>& call) {
    const int before = corva::kite::play_sound(measuring_sound, false, false);
    EXPECT_NE(before, 0) << "the measuring sound must load";
    call();
    return corva::kite::play_sound(measuring_sound, false, false) - before - 1;
  }
  void Mouse(std::uint32_t message, corva::math::Point2<int> at, std::uintptr_t buttons = 0) {
    app->Send(message, buttons, platform::make_lparam(at.x, at.y));
  }
  // The middle of the thumb at the volume, or a point of the track.
  corva::math::Point2<int> OnThumb(const corva::kite::Slidebar& slider, int volume) const {
    // The thumb's left edge is at its share of the 200 pixels of travel, and 10 more reach its
    // middle: volume 75 gives 150 + 10 = 160.
    return OnWidget(*options, slider, slider_travel * volume / 100 + 10, 10);
  }
  void ClickTrack(const corva::kite::Slidebar& slider, int x) {
    const auto at = OnWidget(*options, slider, x, 10);
    ClickAt(at.x, at.y);
  }
  // The default of -1 lies outside the volumes, so a key that was not stored cannot pass for a
  // volume of 0.
  static int StoredInt(const char* key) { return user_config().get<int>(key, -1); }
  static bool StoredBool(const char* key) { return user_config().get<bool>(key, false); }

  std::shared_ptr<OptionsScreen> options;
  int closes = 0;
};

TEST_F(OptionsScreenTest, TheWindowsActualStateIsStoredWhenTheDialogOpens) {
  const bool full_screen = !app->windowed;
  // The opposite of the real state is stored first, so the check holds only if opening the dialog
  // overwrites it.
  user_config().set<bool>("screen/@full_screen", !full_screen);
  Open();
  EXPECT_EQ(StoredBool("screen/@full_screen"), full_screen);
  EXPECT_EQ(options->full_screen_box()->is_checked(), full_screen);
}

TEST_F(OptionsScreenTest, TheDialogShowsTheStoredOptions) {
  user_config().set<bool>("screen/@custom_cursors", false);
  // The two volumes differ so that sliders reading each other's key would be noticed.
  user_config().set<int>("sound/@volume", 30);
  user_config().set<int>("music/@volume", 70);
  Open();
  EXPECT_FALSE(options->custom_cursors_box()->is_checked());
  EXPECT_EQ(options->sound_slider()->value_percent(), 30);
  EXPECT_EQ(options->music_slider()->value_percent(), 70);
  EXPECT_EQ(options->sound_slider()->x, 40) << "placed by the common skin";
  EXPECT_EQ(options->music_slider()->y, 230);
}

TEST_F(OptionsScreenTest, ACheckBoxChangeIsStoredAtOnce) {
  user_config().set<bool>("screen/@custom_cursors", true);
  Open();
  ClickOn(*options->custom_cursors_box());
  EXPECT_FALSE(options->custom_cursors_box()->is_checked());
  EXPECT_FALSE(StoredBool("screen/@custom_cursors"));
  ClickOn(*options->custom_cursors_box());
  EXPECT_TRUE(StoredBool("screen/@custom_cursors"));
}

// While the thumb is dragged the volume follows it; the measuring sound
// plays once, when the button is let go.
TEST_F(OptionsScreenTest, DraggingTheSoundSliderPlaysTheMeasuringSoundOnlyOnRelease) {
  user_config().set<int>("sound/@volume", 50);
  Open();
  const corva::kite::Slidebar& slider = *options->sound_slider();
  // The button is still down when this count ends, so the release falls wholly into the second
  // count.
  const int during_drag = SoundsPlayedBy([&] {
    Mouse(platform::WM_MOUSEMOVE, OnThumb(slider, 50));
    Mouse(platform::WM_LBUTTONDOWN, OnThumb(slider, 50), platform::MK_LBUTTON);
    Mouse(platform::WM_MOUSEMOVE, OnThumb(slider, 60), platform::MK_LBUTTON);
    Tick();
    EXPECT_EQ(StoredInt("sound/@volume"), 60);
    Mouse(platform::WM_MOUSEMOVE, OnThumb(slider, 75), platform::MK_LBUTTON);
    Tick();
    EXPECT_EQ(StoredInt("sound/@volume"), 75);
  });
  EXPECT_EQ(during_drag, 0);
  const int on_release = SoundsPlayedBy([&] {
    Mouse(platform::WM_LBUTTONUP, OnThumb(slider, 75));
    Tick();
  });
  EXPECT_EQ(on_release, 1);
  EXPECT_EQ(StoredInt("sound/@volume"), 75);
}

// A click on a track moves the thumb there and reports once, on release:
// the sound slider measures its new volume, the music slider plays nothing.
TEST_F(OptionsScreenTest, AClickOnATrackStoresTheVolumeAndOnlyTheSoundSliderMeasuresIt) {
  const struct {
    const char* key;
    corva::kite::Slidebar* (OptionsScreen::*slider)() const;
    // The expected volume is x as a share of the full 220 pixels, not of the thumb's travel: 22 /
    // 220 is 10 % and 198 / 220 is 90 %.
    int x;  // of 220 pixels
    int volume;
    int sounds;
  } cases[] = {{"sound/@volume", &OptionsScreen::sound_slider, 22, 10, 1},
               {"music/@volume", &OptionsScreen::music_slider, 198, 90, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    // Starting each round from 50 makes both expected volumes a real change. Escape at the end
    // closes the dialog, so the next round opens a new one that reads its own key.
    user_config().set<int>(c.key, 50);
    Open();
    EXPECT_EQ(SoundsPlayedBy([&] { ClickTrack(*((*options).*c.slider)(), c.x); }), c.sounds);
    EXPECT_EQ(StoredInt(c.key), c.volume);
    Press(platform::VK_ESCAPE);
  }
}

TEST_F(OptionsScreenTest, OpeningPlaysNoSound) {
  // Setting the sliders to the stored volumes while the dialog is built must not count as a change
  // by the player.
  EXPECT_EQ(SoundsPlayedBy([&] { Open(); }), 0);
}

TEST_F(OptionsScreenTest, EscapeEnterAndOkAllClose) {
  // The dialog is opened anew for each way of closing, and the counter runs on, so a close
  // reported twice would show in the next check.
  Open();
  Press(platform::VK_ESCAPE);
  EXPECT_EQ(closes, 1);
  Open();
  Press(platform::VK_RETURN);
  EXPECT_EQ(closes, 2);
  Open();
  ClickOn(options->ok_button());
  EXPECT_EQ(closes, 3);
  EXPECT_TRUE(screens().stack_empty());
}

TEST_F(OptionsScreenTest, CreditsClosesTheDialogAndThenPushesTheCredits) {
  Open();
  ClickOn(options->credits_button());
  // The handler pops the top screen, so the credits can be on top afterwards only if they were
  // pushed after the close was reported.
  EXPECT_EQ(closes, 1);
  EXPECT_NE(top<corva::tidewell::gui::CreditsScreen>(), nullptr);
}

TEST_F(OptionsScreenTest, EveryChangeSurvivesARestart) {
  user_config().set<bool>("screen/@custom_cursors", true);
  user_config().set<int>("sound/@volume", 50);
  user_config().set<int>("music/@volume", 50);
  Open();
  // The starting mode depends on how the application was started, so the test remembers it and
  // expects the opposite after the click and again after the restart.
  const bool full_screen = options->full_screen_box()->is_checked();
  ClickOn(*options->full_screen_box());
  EXPECT_EQ(app->windowed, full_screen) << "the screen mode switches at once";
  ClickOn(*options->custom_cursors_box());
  ClickTrack(*options->sound_slider(), 44);   // 20 %
  ClickTrack(*options->music_slider(), 176);  // 80 %
  // The dialog is still open here, so the changes have to be saved without its having been closed
  // by ok, Enter or Escape.
  Restart();
  EXPECT_EQ(StoredBool("screen/@full_screen"), !full_screen);
  Open();
  EXPECT_EQ(options->full_screen_box()->is_checked(), !full_screen);
  EXPECT_FALSE(options->custom_cursors_box()->is_checked());
  EXPECT_EQ(options->sound_slider()->value_percent(), 20);
  EXPECT_EQ(options->music_slider()->value_percent(), 80);
}

}  // namespace
}  // namespace screens_test
