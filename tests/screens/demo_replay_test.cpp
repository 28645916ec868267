// A demo of a new player's first minutes, recorded with "-record" from real
// window input (the pointer and the keys posted to the window's message queue
// as a player's arrive): the new player's name typed, Play on the main menu,
// the first level played by the level's automatic player, its results, the
// perks the level's experience opens and the campaign map with the second
// level open. The committed demo, played with "-play" on a fresh copy of the
// program folder, must end with the recorded profile and the recorded final
// frame, on both display paths.
//
// The recording runs only when the goldens are written (CORAL_UPDATE_GOLDEN=1):
// it writes the demo, the profile's text and the software frame; the replay
// of each display path then checks them, or writes its own frame.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "core/BeachDescriptor.hpp"
#include "core/CampaignLevelResult.hpp"
#include "core/CampaignPlayer.hpp"
#include "core/LevelInfo.hpp"
#include "core/Profile.hpp"
#include "core/Profiles.hpp"
#include "core/Session.hpp"
#include "corva/kite/app_paths.hpp"
#include "corva/kite/screens/BasicScreen.hpp"
#include "corva/kite/screens/StringPushButton.hpp"
#include "engine/DDInterface.hpp"
#include "engine/demo_file.hpp"
#include "gui/screens/CampaignScreen.hpp"
#include "gui/screens/GameScreen.hpp"
#include "gui/screens/LevelCompleteScreen.hpp"
#include "gui/screens/LevelFailedScreen.hpp"
#include "gui/screens/MainMenuScreen.hpp"
#include "gui/screens/NewPlayerScreen.hpp"
#include "gui/screens/PerksScreen.hpp"
#include "gui/screens/SessionControllerBase.hpp"
#include "layer/app/app_test_support.hpp"
#include "platform/crt_random.hpp"
#include "platform/window.hpp"
#include "platform/window_messages.hpp"
#include "screens/both_paths_fixture.hpp"
#include "screens/support/screens_test_support.hpp"
#include "support/GoldenPicture.hpp"

namespace screens_test {
namespace {

namespace core = corva::tidewell::core;
namespace gui = corva::tidewell::gui;
namespace fs = std::filesystem;

// Frames are drawn on every second update outside a level being played: the
// screens' fades move on with drawn frames, and a drawn frame costs more
// than an update. Playing and recording draw on the same updates.
constexpr int updates_per_frame = 2;
// Long enough for a screen's fade-in to end before it is clicked.
constexpr int settle_ms = 1000;

fs::path Golden(const std::string& name) { return fs::path(CORAL_SOURCE_DIR) / "tests/screens/golden" / name; }

std::string ReadFile(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << file.rdbuf();
  return bytes.str();
}

// The game started with a demo's command line: "-record" or "-play", and the
// demo's file.
class DemoGameApp : public TestGameApp {
 public:
  DemoGameApp(const std::string& folder, std::string mode, std::string demo)
      : TestGameApp(folder), mode_(std::move(mode)), demo_(std::move(demo)) {}
  void ReadCommandLine() override {
    ParseCommandLine(mode_, "");
    ParseCommandLine("-demofile", demo_);
  }

 private:
  std::string mode_;
  std::string demo_;
};

class DemoReplayFixture : public GameTest {
 protected:
  void UseGame(Display display) {
    UsePackedGame();
    Configure("screen", "show_logo=\"false\"");
    Configure("debug", "threads_enabled=\"false\"");
    Configure("game", "user_emulator_enabled=\"true\"");
    ConfigureUser("screen", std::string("full_screen=\"false\" acceleration_3d=\"") +
                                (display == Display::direct3d ? "true" : "false") + "\"");
    fs::remove_all(corva::kite::product_path("saves"));
  }
  void StartDemo(const std::string& mode) {
    app = std::make_unique<DemoGameApp>(world.folder.path(), mode, demo_file());
    app->Init();
  }
  std::string demo_file() const { return world.file("demo/first-level.dmo"); }

  // One update as the main loop makes it, the clock moved on by an update's
  // length: the window's messages dispatched, the played demo's commands
  // due, the deferred messages, the update, and now and then a frame.
  void Update() {
    world.clock.advance_ms(app->frameTime);
    platform::Message message;
    while (platform::peek_message(message, true)) platform::dispatch_message(message);
    app->ProcessDemoCommands();
    app->ProcessDeferredMessages();
    app->DoUpdateFrames();
    if (app->updateCount % updates_per_frame == 0 && !LevelBeingPlayed()) DrawFrame();
  }
  bool UpdateUntil(const std::function<bool()>& done, int limit_ms) {
    for (int elapsed = 0; elapsed < limit_ms && !done(); elapsed += app->frameTime) Update();
    return done();
  }
  void UpdateFor(int ms) {
    UpdateUntil([] { return false; }, ms);
  }

  bool LevelBeingPlayed() const {
    const auto* level = top<gui::GameScreen>();
    return level != nullptr && level->is_level_started();
  }
  // The skin path of the top screen: what the demo's markers name.
  std::string TopScreen() const {
    const auto* screen = dynamic_cast<const corva::kite::BasicScreen*>(screens().top_screen());
    return screen != nullptr ? screen->skin_path() : "(none)";
  }

  // The beaches and their levels, in the game's order: what the profile's
  // text goes through.
  using Levels = std::vector<std::pair<std::string, std::vector<std::string>>>;
  Levels CampaignLevels() const {
    const core::Session& session = screens().session_controller()->session();
    Levels levels;
    for (unsigned b = 0; b < session.beaches_size(); ++b) {
      const std::string& beach = session.beach_at(b)->id();
      levels.emplace_back(beach, std::vector<std::string>{});
      for (unsigned l = 0; l < session.levels_size(beach); ++l)
        levels.back().second.push_back(session.level(beach, l).level_id());
    }
    return levels;
  }
  // The campaign state of every profile of profiles.dat, read back from the file.
  static std::string SavedCampaigns(const Levels& levels) {
    core::Profiles saved(corva::kite::product_path("saves/profiles.dat"));
    std::ostringstream text;
    for (std::size_t i = 0; i < saved.size(); ++i) {
      const auto profile = saved.profile_at(i);
      const auto campaign = profile->find_property<core::CampaignPlayer>();
      text << "profile " << profile->name() << "\n";
      if (!campaign) continue;
      text << "money " << campaign->money() << ", current beach " << campaign->current_beach() << "\n";
      for (const auto& [beach, beach_levels] : levels) {
        text << beach << ": state " << campaign->beach_state(beach) << ", progress "
             << campaign->campaign_progress_index(beach) << ", decor experience "
             << campaign->decor_experience(beach) << "\n";
        for (const std::string& level : beach_levels) {
          text << "  " << level << ": state " << campaign->level_state(beach, level);
          if (const auto result = std::dynamic_pointer_cast<core::CampaignLevelResult>(
                  campaign->level_result(beach, level)))
            text << ", result " << static_cast<int>(result->value());
          text << "\n";
        }
      }
    }
    return text.str();
  }
  std::string FinalFrameName(Display display) const {
    return display == Display::direct3d ? "demo_replay_map_direct3d" : "demo_replay_map";
  }
};

// ---- The recording (run when the goldens are written) -----------------------------

class DemoReplayRecording : public DemoReplayFixture {
 protected:
  void SetUp() override {
    if (!test_support::UpdatingGolden()) GTEST_SKIP() << "records the demo only with CORAL_UPDATE_GOLDEN=1";
    UseGame(Display::software);
    StartDemo("-record");
    ASSERT_TRUE(app->recordingDemo);
  }

  // Input as the window's message queue delivers it.
  void Post(std::uint32_t message, std::uintptr_t wparam, std::intptr_t lparam) {
    ASSERT_TRUE(platform::post_message(app->mainWindow, message, wparam, lparam));
  }
  void ClickAt(int x, int y) {
    const auto at = platform::make_lparam(x, y);
    Post(platform::WM_MOUSEMOVE, 0, at);
    UpdateFor(200);
    Post(platform::WM_LBUTTONDOWN, platform::MK_LBUTTON, at);
    Update();
    Post(platform::WM_LBUTTONUP, 0, at);
    UpdateFor(200);
  }
  void ClickOn(const corva::kite::Control& control) {
    const auto at = control.absolute_position();
    const auto size = control.dimensions();
    ClickAt(at.x + size.width / 2, at.y + size.height / 2);
  }
  void Type(const std::wstring& text) {
    for (wchar_t c : text) {
      Post(platform::WM_CHAR, static_cast<std::uintptr_t>(c), 1);
      UpdateFor(100);
    }
  }
  void PressKey(int key) {
    Post(platform::WM_KEYDOWN, static_cast<std::uintptr_t>(key), 1);
    Update();
    Post(platform::WM_KEYUP, static_cast<std::uintptr_t>(key), static_cast<std::intptr_t>(0xC0000001u));
    Update();
  }
  // A marker naming the top screen at this update, for the replay to check.
  void Mark() { app->demoMarkers.push_back(Kite::DemoMarker{TopScreen(), app->updateCount}); }
};

TEST_F(DemoReplayRecording, FromTheMenuThroughTheFirstLevelToTheMap) {
  ASSERT_TRUE(UpdateUntil([this] { return top<gui::NewPlayerScreen>() != nullptr; }, 30000));
  Mark();
  UpdateFor(settle_ms);
  Type(L"Marina");
  PressKey(platform::VK_RETURN);
  ASSERT_TRUE(UpdateUntil([this] { return top<gui::MainMenuScreen>() != nullptr; }, 5000));
  Mark();
  UpdateFor(settle_ms);
  ClickAt(packed_play_x, packed_play_y);
  ASSERT_TRUE(UpdateUntil([this] { return LevelBeingPlayed(); }, 30000));
  Mark();

  const auto ended = [this] {
    return top<gui::LevelCompleteScreen>() != nullptr || top<gui::LevelFailedScreen>() != nullptr;
  };
  ASSERT_TRUE(UpdateUntil(ended, 600000)) << "the automatic player ends the level";
  ASSERT_NE(top<gui::LevelCompleteScreen>(), nullptr) << "the automatic player wins the first level";
  Mark();
  UpdateFor(settle_ms);
  ClickOn(top<gui::LevelCompleteScreen>()->ok_button());
  ASSERT_TRUE(UpdateUntil([this] { return top<gui::PerksScreen>() != nullptr; }, 5000));
  Mark();
  UpdateFor(settle_ms);
  ClickOn(top<gui::PerksScreen>()->ok_button());
  ASSERT_TRUE(UpdateUntil([this] { return top<gui::CampaignScreen>() != nullptr; }, 5000));
  Mark();
  UpdateFor(1000);

  PresentFrame();
  EXPECT_EQ(test_support::CompareWithGolden("screens", FinalFrameName(Display::software), PresentedFrame()), "");

  // The demo is written as the program ends; the profiles are read after it.
  const Levels levels = CampaignLevels();
  app.reset();
  std::ofstream(Golden("demo_replay_profiles.txt"), std::ios::binary) << SavedCampaigns(levels);
  ASSERT_TRUE(fs::exists(demo_file()));
  fs::copy_file(demo_file(), Golden("demo_replay.dmo"), fs::copy_options::overwrite_existing);
}

// ---- The replay ------------------------------------------------------------------------

class DemoReplayTest : public DemoReplayFixture, public ::testing::WithParamInterface<Display> {
 protected:
  void SetUp() override {
    UseGame(GetParam());
    fs::create_directories(fs::path(demo_file()).parent_path());
    fs::copy_file(Golden("demo_replay.dmo"), demo_file());
    StartDemo("-play");
    ASSERT_TRUE(app->playingDemo) << "the committed demo opens";
    ASSERT_EQ(app->Is3DAccelerated(), GetParam() == Display::direct3d);
  }

  // Plays the demo to its last update; the first marker whose screen is not
  // on top at its update fails with the update where the replay left the
  // recording.
  void PlayToTheEnd() {
    const std::int32_t length = app->demoLength;
    auto marker = app->demoMarkers.begin();
    for (int guard = 0; app->updateCount < length && guard < 2 * length; ++guard) {
      Update();
      for (; marker != app->demoMarkers.end() && marker->updateCount <= app->updateCount; ++marker)
        ASSERT_EQ(TopScreen(), marker->name) << "the replay left the recording by update " << marker->updateCount;
    }
    ASSERT_EQ(app->updateCount, length) << "the replay reaches the demo's end";
    ASSERT_EQ(marker, app->demoMarkers.end());
  }
};

TEST_P(DemoReplayTest, EndsWithTheRecordedProfileAndFinalFrame) {
  ASSERT_GE(app->demoMarkers.size(), 6u) << "the demo marks its screens";
  PlayToTheEnd();
  if (HasFatalFailure()) return;
  EXPECT_NE(top<gui::CampaignScreen>(), nullptr);
  // A playback draws the demo's pointer over the picture, which the
  // recording left to the window: the picture under it is the recording's.
  app->displayInterface->SetCursorDrawer(nullptr);
  PresentFrame();
  EXPECT_EQ(test_support::CompareWithGolden("screens", FinalFrameName(GetParam()), PresentedFrame()), "");
  const Levels levels = CampaignLevels();
  app.reset();
  EXPECT_EQ(SavedCampaigns(levels), ReadFile(Golden("demo_replay_profiles.txt")));
}

INSTANTIATE_TEST_SUITE_P(BothPaths, DemoReplayTest, ::testing::Values(Display::software, Display::direct3d),
                         DisplayName);

// ---- What a played demo hands the layers above the engine ------------------------------

using Messages = std::vector<std::tuple<std::uint32_t, std::uint32_t, std::uint32_t>>;

// A mouse message's flags are not recorded: the screen stack reads its point only.
Messages WithoutMouseFlags(Messages messages) {
  for (auto& [message, wparam, lparam] : messages)
    if (message >= platform::WM_MOUSEMOVE && message <= platform::WM_MBUTTONDBLCLK) wparam = 0;
  return messages;
}

// Updates until the screen stack has taken a step: in a demo its time is
// counted in updates.
void UntilTheStackSteps(app_test::LayerApp& app) {
  for (int update = 0; update < 100 && app.screens.steps == 0; ++update) app.UpdateAfter(app.frameTime);
  ASSERT_GT(app.screens.steps, 0);
}

TEST(DemoReplayInput, TheScreenStackGetsThePlayedInputAsTheWindowGaveItAndNothingElse) {
  using namespace platform;
  app_test::AppWorld world;
  const struct {
    std::uint32_t message;
    WPARAM wparam;
    LPARAM lparam;
  } inputs[] = {
      {WM_MOUSEMOVE, 0, make_lparam(100, 50)},
      {WM_MOUSEMOVE, 0, make_lparam(100, 50)},  // a move to where the pointer is
      {WM_LBUTTONDOWN, MK_LBUTTON, make_lparam(100, 50)},
      {WM_LBUTTONUP, 0, make_lparam(100, 50)},
      {WM_MOUSEMOVE, 0, make_lparam(400, 300)},
      {WM_RBUTTONDBLCLK, MK_RBUTTON, make_lparam(400, 300)},
      {WM_KEYDOWN, 'A', 1},
      {WM_KEYDOWN, 'A', 1 | 1 << 30},  // held down: a repeat
      {WM_CHAR, 'a', 1},
      {WM_KEYUP, 'A', static_cast<LPARAM>(0xC0000001u)},
      {WM_MOUSEWHEEL, make_wparam(0, -WHEEL_DELTA), make_lparam(400, 300)},
  };
  Messages live;
  std::string stream;
  {
    app_test::LayerApp recorder(world.folder.path());
    recorder.recordingDemo = true;
    recorder.Init();
    for (const auto& input : inputs) recorder.Send(input.message, input.wparam, input.lparam);
    recorder.ProcessDeferredMessages();
    UntilTheStackSteps(recorder);
    live = recorder.screens.messages;
    stream.assign(reinterpret_cast<const char*>(recorder.demoBuffer.GetDataPtr()), recorder.demoBuffer.GetDataLen());
  }
  ASSERT_EQ(live.size(), std::size(inputs));

  app_test::LayerApp player(world.folder.path());
  player.Init();
  player.playingDemo = true;
  player.demoBuffer.WriteBytes(reinterpret_cast<const std::uint8_t*>(stream.data()), static_cast<int>(stream.size()));
  player.demoBuffer.SeekFront();
  // The window's own input while the demo plays is not the recording's.
  player.Send(WM_LBUTTONDOWN, MK_LBUTTON, make_lparam(7, 7));
  player.ProcessDeferredMessages();
  player.ProcessDemoCommands();
  UntilTheStackSteps(player);
  EXPECT_EQ(WithoutMouseFlags(player.screens.messages), WithoutMouseFlags(live));
}

TEST(DemoReplaySeed, TheGamesOwnDrawsFollowTheDemosSeedWhateverTheClockSays) {
  app_test::AppWorld world;
  std::vector<std::vector<int>> draws;
  for (const int clock_ms : {0, 12345}) {
    world.clock.advance_ms(clock_ms);
    app_test::LayerApp player(world.folder.path());
    Kite::DemoFileContents demo;
    demo.seed = 77;
    demo.programVersion = player.productVersion;
    demo.commands = std::string(1, '\0');
    world.write("seeded.dmo", Kite::WriteDemoFile(demo));
    player.playingDemo = true;
    player.demoFileName = world.file("seeded.dmo");
    player.Init();
    ASSERT_TRUE(player.playingDemo) << "the demo opens";
    draws.push_back({platform::crt_rand(), platform::crt_rand(), platform::crt_rand()});
  }
  EXPECT_EQ(draws[0], draws[1]);
}

TEST(DemoReplaySteps, WhileADemoRecordsOrPlaysTheScreenStackStepsWithTheUpdatesNotTheClock) {
  app_test::AppWorld world;
  const struct {
    bool recording;
    int clock_ms;  // per update
  } runs[] = {{true, 0}, {true, 100}, {false, 37}};
  std::vector<int> steps;
  for (const auto& run : runs) {
    app_test::LayerApp app(world.folder.path());
    app.Init();
    (run.recording ? app.recordingDemo : app.playingDemo) = true;
    for (int update = 0; update < 8; ++update) app.UpdateAfter(run.clock_ms);
    steps.push_back(app.screens.steps);
  }
  EXPECT_GT(steps[0], 0);
  EXPECT_EQ(steps, std::vector<int>(std::size(runs), steps[0]));
}

TEST(DemoReplayFrames, WhileADemoRecordsOrPlaysAFrameIsDrawnBetweenAnyTwoUpdates) {
  app_test::AppWorld world;
  for (const bool recording : {true, false}) {
    app_test::LayerApp app(world.folder.path());
    app.Init();
    (recording ? app.recordingDemo : app.playingDemo) = true;
    app.ResetFrameClock();
    world.clock.advance_ms(100);  // ten updates due at once
    std::vector<int> frames_at_update;
    for (int update = 0; update < 5; ++update) {
      app.UpdateApp();
      frames_at_update.push_back(app.drawCountersDraws);
    }
    EXPECT_EQ(app.updateCount, 5);
    for (std::size_t i = 1; i < frames_at_update.size(); ++i)
      EXPECT_GT(frames_at_update[i], frames_at_update[i - 1]) << (recording ? "recording" : "playing") << ", update " << i;
  }
}

}  // namespace
}  // namespace screens_test
