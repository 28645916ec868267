// Whole frames of the packed game as its display presents them, from the
// loading screen to the main menu's cards, on the software display and on the
// 3-D path: each path has its golden pictures, tests/screens/golden/<frame>.png
// and <frame>_direct3d.png, and every 3-D frame is also held against the
// software display's picture, the game's reference, within a per-channel
// tolerance.
//
// After an intended change, regenerate the pictures and look at every one:
//   CORAL_UPDATE_GOLDEN=1 ctest --test-dir <build> -R GoldenFrames
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <optional>
#include <ostream>
#include <string>

#include "corva/kite/ResourceManager.hpp"
#include "corva/kite/screens/ChangeScreenEffect.hpp"
#include "corva/kite/screens/TextRenderControl.hpp"
#include "core/CampaignPlayer.hpp"
#include "core/LevelInfo.hpp"
#include "core/LevelState.hpp"
#include "core/Profile.hpp"
#include "core/Session.hpp"
#include "gui/desktop/GameDesktopCommon.hpp"
#include "gui/screens/ConfirmSavedGameScreen.hpp"
#include "gui/screens/GameBreakScreen.hpp"
#include "gui/screens/GameScreen.hpp"
#include "gui/screens/LevelCompleteScreen.hpp"
#include "gui/screens/LevelFailedScreen.hpp"
#include "gui/screens/LevelTaskScreen.hpp"
#include "gui/screens/LoadingScreen.hpp"
#include "gui/screens/LogoScreen.hpp"
#include "gui/screens/MainMenuScreen.hpp"
#include "gui/screens/MessageBoxScreen.hpp"
#include "gui/screens/NewPlayerScreen.hpp"
#include "gui/screens/OptionsScreen.hpp"
#include "gui/screens/SessionControllerBase.hpp"
#include "gui/screens/StoryScreen.hpp"
#include "logic/MissionBase.hpp"
#include "platform/window_messages.hpp"
#include "screens/both_paths_fixture.hpp"
#include "screens/support/screens_test_support.hpp"

namespace {

using namespace corva::tidewell::gui;
using screens_test::Display;
using test_support::RgbaPicture;

// The middles of the main menu's Options and Exit buttons in the packed skin.
constexpr int menu_button_x = 552;
constexpr int options_button_y = 434;
constexpr int exit_button_y = 530;
constexpr int play_button_y = 338;

int ChannelDistance(const RgbaPicture& a, const RgbaPicture& b, std::size_t pixel) {
  int largest = 0;
  for (std::size_t channel = 0; channel < 3; ++channel)
    largest = std::max(largest, std::abs(a.rgba[pixel * 4 + channel] - b.rgba[pixel * 4 + channel]));
  return largest;
}

class GoldenFrames : public screens_test::BothPathsTest {
 protected:
  // Game time without drawing: a drawn frame of the 3-D path costs a tenth of a second.
  void PlayFor(int ms) {
    for (int elapsed = 20; elapsed < ms; elapsed += 20) app->UpdateAfter(20);
    Frame();
  }
  bool PlayUntil(const std::function<bool()>& done, int limit_ms) {
    for (int elapsed = 0; elapsed < limit_ms && !done(); elapsed += 20) app->UpdateAfter(20);
    return done();
  }
  template <class Screen>
  bool OnTop() {
    return FramesUntil([this] { return top<Screen>() != nullptr; }, 100);
  }
  // Until the screen is on top and has faded in.
  template <class Screen>
  void ShowsOnTop() {
    ASSERT_TRUE(OnTop<Screen>());
    Frame();
    Frame();
  }

  void Check(const std::string& name) {
    const RgbaPicture frame = PresentedFrame();
    ASSERT_EQ(frame.width, 1024);
    ASSERT_EQ(frame.height, 768);
    const bool software = Software();
    EXPECT_EQ(test_support::CompareWithGolden("screens", software ? name : name + "_direct3d", frame), "");
    if (!software) CompareWithSoftwareFrame(name, frame);
  }

  // The 3-D path blends with its own rounding (most pixels a step or two
  // apart) and filters the scaled, rotated and animated pictures bilinearly
  // where the software display takes the nearest texel, so that their edges
  // differ widely; a missing, moved or wrongly blended control differs over
  // a larger share of the frame.
  void CompareWithSoftwareFrame(const std::string& name, const RgbaPicture& frame) {
    const std::optional<RgbaPicture> reference = test_support::ReadPng(test_support::GoldenPath("screens", name));
    ASSERT_TRUE(reference.has_value()) << name;
    ASSERT_EQ(reference->rgba.size(), frame.rgba.size());
    constexpr int tolerance = 8;
    constexpr double allowed_outside = 0.025;
    const std::size_t pixels = frame.rgba.size() / 4;
    std::size_t differing = 0, outside = 0;
    for (std::size_t i = 0; i < pixels; ++i) {
      const int distance = ChannelDistance(frame, *reference, i);
      differing += distance != 0;
      outside += distance > tolerance;
    }
    std::printf("%s: %zu of %zu pixels differ, %zu by more than %d per channel\n", name.c_str(), differing, pixels,
                outside, tolerance);
    EXPECT_LE(outside, static_cast<std::size_t>(allowed_outside * pixels)) << name;
  }
};

TEST_P(GoldenFrames, FromLoadingToTheMainMenusCards) {
  ASSERT_TRUE(OnTop<LoadingScreen>());
  const corva::kite::ResourceManager& resources = app->resource_manager();
  ASSERT_TRUE(FramesUntil(
      [&] { return resources.total_count() > 0 && 2 * resources.loaded_count() >= resources.total_count(); }, 100));
  Check("loading");

  // The first start without a profile asks for the new player's name.
  ShowsOnTop<NewPlayerScreen>();
  Check("new_player");

  for (wchar_t c : std::wstring(L"Marina")) app->Send(platform::WM_CHAR, static_cast<std::uintptr_t>(c), 1);
  Key(platform::VK_RETURN);
  ShowsOnTop<MainMenuScreen>();
  Check("main_menu");

  Click(menu_button_x, options_button_y);
  ShowsOnTop<OptionsScreen>();
  Check("options");

  Key(platform::VK_ESCAPE);
  ASSERT_TRUE(OnTop<MainMenuScreen>());
  Click(menu_button_x, exit_button_y);
  ShowsOnTop<MessageBoxScreen>();
  Check("message_box");

  // A player past the first level is welcomed back: go on, start anew or stay.
  Key(platform::VK_ESCAPE);
  ASSERT_TRUE(OnTop<MainMenuScreen>());
  corva::tidewell::core::Session& session = screens().session_controller()->session();
  const auto player = session.current_profile()->find_property<corva::tidewell::core::CampaignPlayer>();
  const std::string beach = session.first_beach_id();
  player->set_level_state(beach, session.level(beach, 0).level_id(), corva::tidewell::core::level_state_passed);
  Click(menu_button_x, play_button_y);
  ShowsOnTop<ConfirmSavedGameScreen>();
  Check("confirm_saved_game");
}

// A fresh player's first level, played from the main menu's Play: the beach
// half a second, twenty seconds and a minute into the level, the break menu
// over it, and the complete card.
TEST_P(GoldenFrames, AFreshPlayersFirstLevel) {
  ASSERT_TRUE(FramesUntil([this] { return top<NewPlayerScreen>() != nullptr; }, 400));
  for (wchar_t c : std::wstring(L"Marina")) app->Send(platform::WM_CHAR, static_cast<std::uintptr_t>(c), 1);
  Key(platform::VK_RETURN);
  ShowsOnTop<MainMenuScreen>();
  Click(menu_button_x, play_button_y);
  GameScreen* level = nullptr;
  ASSERT_TRUE(FramesUntil([&] { return (level = top<GameScreen>()) != nullptr && level->is_level_started(); }, 400));
  PlayFor(500);
  Check("level_frame_first_0_5s");
  PlayFor(19500);
  Check("level_frame_first_20s");
  PlayFor(40000);
  Check("level_frame_first_60s");

  Key(platform::VK_ESCAPE);
  ShowsOnTop<GameBreakScreen>();
  Check("level_frame_break_menu");
  Key(platform::VK_ESCAPE);
  ASSERT_TRUE(OnTop<GameScreen>());

  level->desktop()->mission()->complete();
  ASSERT_TRUE(PlayUntil([this] { return top<LevelCompleteScreen>() != nullptr; }, 10000));
  PlayFor(6000);
  Check("level_frame_complete");
}

// The second level of the second beach, with its shark, and the failed card
// when its time has run out.
TEST_P(GoldenFrames, ASecondBeachLevelAndItsFailedCard) {
  ASSERT_TRUE(FramesUntil([this] { return top<NewPlayerScreen>() != nullptr; }, 400));
  for (wchar_t c : std::wstring(L"Marina")) app->Send(platform::WM_CHAR, static_cast<std::uintptr_t>(c), 1);
  Key(platform::VK_RETURN);
  ShowsOnTop<MainMenuScreen>();
  corva::tidewell::core::Session& session = screens().session_controller()->session();
  const auto player = session.current_profile()->find_property<corva::tidewell::core::CampaignPlayer>();
  session.start_beach("lantern-bay");
  player->set_level_state("lantern-bay", session.level("lantern-bay", 0).level_id(),
                          corva::tidewell::core::level_state_passed);
  player->set_level_state("lantern-bay", session.level("lantern-bay", 1).level_id(),
                          corva::tidewell::core::level_state_open);
  session.set_current_beach("lantern-bay");
  screens().session_controller()->change_screen(create_game_screen(screens()));
  ShowsOnTop<LevelTaskScreen>();
  Key(platform::VK_ESCAPE);
  GameScreen* level = nullptr;
  ASSERT_TRUE(FramesUntil([&] { return (level = top<GameScreen>()) != nullptr && level->is_level_started(); }, 400));
  PlayFor(20000);
  Check("level_frame_second_beach_20s");

  ASSERT_TRUE(PlayUntil([this] { return top<LevelFailedScreen>() != nullptr; }, 1000000));
  PlayFor(3000);
  Check("level_frame_failed");
}

// The campaign's last day won and its card left (Escape, the card's
// Continue): the ending, the story
// that closes the campaign, at its panel of both beaches complete and at its
// last, the new campaign's first morning, each with its phrase written out.
TEST_P(GoldenFrames, TheEndingAfterTheCampaignsLastDay) {
  ASSERT_TRUE(NameNewPlayer());
  namespace core = corva::tidewell::core;
  core::Session& session = screens().session_controller()->session();
  const auto player = session.current_profile()->find_property<core::CampaignPlayer>();
  const std::string first = session.first_beach_id(), last = session.beach_at(session.beaches_size() - 1)->id();
  for (unsigned i = 0; i < session.levels_size(first); ++i)
    player->set_level_state(first, session.level(first, i).level_id(), core::level_state_passed);
  player->set_beach_state(first, core::beach_state_complete);
  GameScreen* level = StartLevelOf(last, session.levels_size(last) - 1);
  ASSERT_NE(level, nullptr);
  level->desktop()->mission()->complete();
  ASSERT_TRUE(PlayUntil([this] { return top<LevelCompleteScreen>() != nullptr; }, 10000));
  PlayFor(6000);
  Key(platform::VK_ESCAPE);  // the card's Continue

  StoryScreen* ending = nullptr;
  const auto ending_at = [&](float seconds) {
    ending = top<StoryScreen>();
    return ending != nullptr && ending->comic() != nullptr && ending->comic()->time() >= seconds;
  };
  ASSERT_TRUE(FramesUntil([&] { return ending_at(0); }, 100)) << "the story follows the results";
  ASSERT_TRUE(PlayUntil([&] { return ending_at(10); }, 30000));
  Frame();
  Check("ending_both_beaches");
  ASSERT_TRUE(PlayUntil([&] { return ending_at(26); }, 60000));
  Frame();
  Check("ending_new_campaign");
}

// The shipped logos at the start, each in the middle of its hold: the
// publisher's, then the developer's. A step of a quarter of a second (the
// fader moves on by one step per drawn frame) keeps the 3-D path's frames few.
class GoldenLogos : public GoldenFrames {
 protected:
  void ConfigureMore() override {
    Configure("screen", "show_logo=\"true\"");
    Configure("app", "dt=\"0.25\"");
  }
  // Frames of one step each: 2 s of fading in, 2 s held, 2 s of fading out per logo.
  void StepFrames(int count) {
    for (int i = 0; i < count; ++i) {
      app->UpdateAfter(250);
      PresentFrame();
    }
  }
};

TEST_P(GoldenLogos, ThePublishersThenTheDevelopersLogoFadeInAndAreHeld) {
  // The first step that pushes the logo screen also steps it.
  for (int i = 0; i < 4 && top<LogoScreen>() == nullptr; ++i) StepFrames(1);
  ASSERT_NE(top<LogoScreen>(), nullptr);
  StepFrames(3);
  const RgbaPicture halfway = PresentedFrame();
  StepFrames(8);
  ASSERT_NE(top<LogoScreen>(), nullptr);
  Check("logo_publisher");
  // A second into its fade-in the logo stands at half its strength over black.
  const RgbaPicture held = PresentedFrame();
  for (std::size_t byte = 0; byte < 3; ++byte) {
    const std::size_t at = (100u * 1024u + 512u) * 4u + byte;
    EXPECT_NEAR(halfway.rgba[at], held.rgba[at] / 2, 2) << "channel " << byte;
  }
  StepFrames(24);
  ASSERT_NE(top<LogoScreen>(), nullptr);
  Check("logo_developer");
  StepFrames(12);
  EXPECT_NE(top<LogoScreen>(), nullptr) << "the developer's logo still fading out";
  StepFrames(2);
  EXPECT_NE(top<LoadingScreen>(), nullptr) << "six seconds a logo, then loading";
}

INSTANTIATE_TEST_SUITE_P(BothPaths, GoldenLogos, ::testing::Values(Display::software, Display::direct3d),
                         screens_test::DisplayName);

INSTANTIATE_TEST_SUITE_P(BothPaths, GoldenFrames, ::testing::Values(Display::software, Display::direct3d),
                         screens_test::DisplayName);

}  // namespace
