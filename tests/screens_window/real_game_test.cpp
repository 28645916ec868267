#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "core/CampaignPlayer.hpp"
#include "core/Profile.hpp"
#include "core/Profiles.hpp"
#include "core/TutorialPlayer.hpp"
#include "core/save_types.hpp"
#include "display_window/x_screenshot.hpp"
#include "screens_window/game_process.hpp"
#include "screens_window/x_input.hpp"
#include "support/GoldenPicture.hpp"
#include "support/TempFolder.hpp"

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;
using std::chrono::seconds;

constexpr int kWidth = 1024;
constexpr int kHeight = 768;
constexpr const char* kPlayer = "sandy";
// The middle of the main menu's exit button.
constexpr int kExitX = 510;
constexpr int kExitY = 532;

// Where the pointer rests while frames are compared: on the sand, away from
// every button, so that no hover look changes the picture.
constexpr int kRestX = 600;
constexpr int kRestY = 740;

// The menu's background animation and logo run on the game's own clock, so
// no two frames of a real run are alike and no moment of the run can be
// chosen from outside. The parts that move are left out of the comparison:
// the sky with its drifting clouds and the animated logo, and the shore
// where the waves roll. Everything else (the player's panel, the menu's
// buttons, a card over them, the sea, the beach, the version) is still once
// a screen has appeared, and is compared closely: a pixel differs when one
// of its channels is off by more than kChannelTolerance, and a frame matches
// when at most kDifferingShare of the compared pixels differ (the edit box's
// blinking caret, and no more). A frame in the middle of a fade does not match.
struct Band {
  int top;
  int bottom;  // excluded
};
constexpr Band kMovingBands[] = {{56, 262}, {560, 616}};
constexpr int kChannelTolerance = 24;
constexpr double kDifferingShare = 0.002;

bool is_moving_row(int y) {
  for (const Band& band : kMovingBands)
    if (y >= band.top && y < band.bottom) return true;
  return false;
}

double differing_share(const std::vector<std::uint32_t>& shown, const test_support::RgbaPicture& golden) {
  if (golden.width != kWidth || golden.height != kHeight || shown.size() != std::size_t{kWidth} * kHeight) return 1.0;
  std::size_t compared = 0;
  std::size_t differing = 0;
  for (int y = 0; y < kHeight; ++y) {
    if (is_moving_row(y)) continue;
    for (int x = 0; x < kWidth; ++x) {
      const std::size_t i = static_cast<std::size_t>(y) * kWidth + x;
      ++compared;
      for (int channel = 0; channel < 3; ++channel) {
        const int value = static_cast<int>(shown[i] >> (16 - 8 * channel) & 0xFF);
        if (std::abs(value - golden.rgba[i * 4 + channel]) > kChannelTolerance) {
          ++differing;
          break;
        }
      }
    }
  }
  return static_cast<double>(differing) / static_cast<double>(compared);
}

test_support::RgbaPicture picture_of(const std::vector<std::uint32_t>& pixels) {
  std::vector<std::uint32_t> argb(pixels);
  for (std::uint32_t& pixel : argb) pixel |= 0xFF000000u;
  return test_support::PictureFromArgb(argb.data(), kWidth, kHeight);
}

// The built program folder, copied, run as the player would run it: its own
// executable, settings and archives, with the user's folders in the test's
// temporary folder.
class RealGame : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!input.connected()) GTEST_SKIP() << "no X server: run under xvfb-run";
    ASSERT_TRUE(input.can_fake_input()) << "the X server lacks the XTest extension";
    // Another game (a test of the screens) may hold the single-instance
    // socket; this game gets sockets of its own.
    if (!enter_own_network_namespace()) GTEST_SKIP() << "no network namespace of its own can be made here";
    std::filesystem::copy(CORAL_GAME_DIR, folder.file("game"), std::filesystem::copy_options::recursive);
  }

  void StartGame() {
    // The X server that xvfb-run started, whatever driver the environment
    // names; the user's folders (settings, saves, cache) in the test's folder.
    const std::map<std::string, std::string> variables = {
        {"SDL_VIDEODRIVER", "x11"},          {"SDL_AUDIODRIVER", "dummy"},
        {"HOME", folder.file("home")},       {"XDG_CONFIG_HOME", folder.file("config")},
        {"XDG_DATA_HOME", folder.file("data")}, {"XDG_CACHE_HOME", folder.file("cache")}};
    game = std::make_unique<ChildProcess>(folder.file("game/coralvane"), variables, folder.file("output.txt"));
    ASSERT_TRUE(game->started());
  }

  // The game's window once it is mapped.
  void WaitForWindow(Clock::time_point deadline) {
    while ((window = input.window_of(game->pid())) == 0 && Clock::now() < deadline && !game->has_ended())
      std::this_thread::sleep_for(milliseconds(100));
    ASSERT_NE(window, 0u) << "the game shows no window\n" << Output();
  }

  // The window's frame, empty when it cannot be read. The game makes its
  // window again when it sets its display mode, so the window is looked up
  // anew each time.
  std::vector<std::uint32_t> Frame() {
    if (const unsigned long current = input.window_of(game->pid())) window = current;
    return XWindowPixels(window, kWidth, kHeight);
  }

  // Polls the window's frame until it matches the golden picture of the
  // name. When the golden pictures are being written, the frame after the
  // settling time becomes the picture.
  void WaitForPicture(const std::string& name, milliseconds settle, Clock::time_point deadline) {
    const std::string path = test_support::GoldenPath("screens_window", name);
    if (test_support::UpdatingGolden()) {
      std::this_thread::sleep_for(settle);
      const std::vector<std::uint32_t> shown = Frame();
      ASSERT_EQ(shown.size(), std::size_t{kWidth} * kHeight) << "the window cannot be read\n" << Output();
      ASSERT_TRUE(test_support::WritePng(path, picture_of(shown))) << path;
      return;
    }
    const std::optional<test_support::RgbaPicture> golden = test_support::ReadPng(path);
    ASSERT_TRUE(golden) << "no golden picture " << path << "; rerun with CORAL_UPDATE_GOLDEN=1 to make it";
    std::vector<std::uint32_t> shown;
    double share = 1.0;
    while (Clock::now() < deadline && !game->has_ended()) {
      shown = Frame();
      share = differing_share(shown, *golden);
      if (share <= kDifferingShare) return;
      std::this_thread::sleep_for(milliseconds(200));
    }
    const std::string kept = std::filesystem::absolute(name + "-shown.png").string();
    if (shown.size() == std::size_t{kWidth} * kHeight) test_support::WritePng(kept, picture_of(shown));
    FAIL() << "the window never showed " << name << ": " << share * 100
           << "% of the last frame's compared pixels differ (kept in " << kept << ")\n"
           << Output();
  }

  std::string Output() const { return "the game's output:\n" + test_support::read_file(folder.file("output.txt")); }

  test_support::TempFolder folder;
  XInput input;
  std::unique_ptr<ChildProcess> game;
  unsigned long window = 0;
};

// The whole road of a first start with real input: the logos and the
// loading screen lead to the main menu, which asks the new player's name;
// the name typed and Enter log the player in; the exit button's question,
// answered with Enter, ends the program with the code 0, and the player's
// profile is saved.
TEST_F(RealGame, StartsToTheMainMenuAndEndsOnExitAndEnter) {
  StartGame();
  const Clock::time_point start = Clock::now();
  ASSERT_NO_FATAL_FAILURE(WaitForWindow(start + seconds(20)));
  input.move_pointer(window, kRestX, kRestY);
  ASSERT_NO_FATAL_FAILURE(WaitForPicture("new_player_card", seconds(20), start + seconds(60)));

  input.focus(window);
  input.type(kPlayer);
  input.press("Return");
  ASSERT_NO_FATAL_FAILURE(WaitForPicture("main_menu", seconds(4), Clock::now() + seconds(20)));

  input.click(window, kExitX, kExitY);
  input.move_pointer(window, kRestX, kRestY);
  ASSERT_NO_FATAL_FAILURE(WaitForPicture("exit_question", seconds(4), Clock::now() + seconds(20)));
  input.press("Return");
  const std::optional<int> code = game->wait_for_exit(seconds(20));
  ASSERT_TRUE(code) << "the game did not end within 20 s, or a signal ended it\n" << Output();
  EXPECT_EQ(*code, 0) << Output();

  const std::string saved = folder.file("data/Corvalen07/Coralvane/corvalen07/saves/profiles.dat");
  ASSERT_TRUE(std::filesystem::exists(saved)) << saved;
  // Read back by the game's own code: the profile with its campaign and its
  // tutorial progress (naming their classes here also links their readers).
  corva::tidewell::core::link_save_types();
  const auto profile = corva::tidewell::core::Profiles(saved).find(kPlayer);
  ASSERT_TRUE(profile) << "no profile \"" << kPlayer << "\" in " << saved;
  EXPECT_TRUE(profile->find_property<corva::tidewell::core::CampaignPlayer>());
  EXPECT_TRUE(profile->find_property<corva::tidewell::core::TutorialPlayer>());
}

}  // namespace
