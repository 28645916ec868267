#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "core/CampaignPlayer.hpp"
#include "core/Profile.hpp"
#include "core/Profiles.hpp"
#include "core/TutorialPlayer.hpp"
#include "core/save_types.hpp"
#include "corva/kite/ConfigDocument.hpp"
#include "display_window/x_screenshot.hpp"
#include "platform/instance_mutex.hpp"
#include "saves_window/x_windows.hpp"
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

// Where the pointer rests while frames are compared: on the sand, away from
// every button, so that no hover look changes the picture.
constexpr int kRestX = 600;
constexpr int kRestY = 740;

// A rectangle of the window: left and top included, right and bottom not.
struct Area {
  int left;
  int top;
  int right;
  int bottom;
  bool holds(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
};

struct Point {
  int x;
  int y;
};

// The centre of the main menu's play button.
constexpr Point kPlay{512, 338};
// The drinks on the first level's cart: water and juice.
constexpr Point kWater{207, 487};
constexpr Point kJuice{252, 487};
// The shore path where guests walk past: the rows of their legs, and the
// height of their hips, where a click takes them.
constexpr int kPathTop = 662;
constexpr int kPathBottom = 700;
constexpr int kGuestHipsY = 650;
constexpr int kSmallestGuestWidth = 12;
// The first level's two lounges, below the tutorial's balloons.
constexpr Area kLounges[] = {{255, 295, 345, 352}, {355, 308, 445, 365}};
// The log's line for an item the seller took from a building.
constexpr const char* kItemTaken = "Seller took ";
// The main menu's exit, the break menu's leave button and the campaign
// map's menu button.
constexpr Point kMenuExit{510, 532};
constexpr Point kLeaveLevel{512, 520};
constexpr Point kMapMenu{80, 720};
// The far ends of pills, away from their labels: the first player's lone ok
// (its right end), the main menu's options (its left end, and its caption,
// which lies over it), the options card's ok (its left end) and the exit
// question's leave (its right end).
constexpr Point kNameOkRightEnd{604, 468};
constexpr Point kMenuOptionsLeftEnd{372, 434};
constexpr Point kMenuOptionsCaption{550, 434};
constexpr Point kOptionsOkLeftEnd{297, 564};
constexpr Point kLeaveRightEnd{496, 468};
// The game's hand cursor, told by its hot spot.
constexpr std::pair<int, int> kHandHotSpot{11, 4};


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
const std::vector<Area> kMenuStillParts = {{0, 0, kWidth, 56}, {0, 272, kWidth, 560}, {0, 616, kWidth, kHeight}};
// The same without the top, where the player's panel names the player.
const std::vector<Area> kMenuBelowThePanel = {{0, 272, kWidth, 560}, {0, 616, kWidth, kHeight}};
// On the first level the sea, the boat, the gulls, the time bar and the
// shore path with its guests move, and the tutorial's balloons follow the
// guests; the lounges' colours are not the same from one run to the next.
// The panel's plates and the upper beach (the palm, the rocks, the log, the
// sandcastle, the surfboard and the seller at rest) are still.
const std::vector<Area> kLevelStillParts = {{10, 5, 178, 52},   {298, 4, 382, 90},  {962, 5, 1015, 55},
                                            {0, 170, 250, 440}, {450, 170, kWidth, 440}};
// The panel's money and task plates without their numbers (a guest pays
// more when served quickly, so the sums differ from run to run), and the
// money's number.
const std::vector<Area> kPanelPlates = {{10, 5, 60, 52}, {298, 4, 382, 55}};
constexpr Area kMoneyNumber{60, 8, 170, 48};
// The new player's card with its edit box.
const std::vector<Area> kNameCard = {{256, 238, 762, 522}};
// The options card over the menu.
const std::vector<Area> kOptionsCard = {{196, 148, 826, 618}};
// The break menu's card, and its question's, over the paused level.
const std::vector<Area> kBreakMenuCard = {{300, 182, 718, 578}};
const std::vector<Area> kQuestionCard = {{240, 242, 778, 518}};
// The question's whole card with its border, and the brightest a channel of
// the level beside it may be: the question's fill, black at a quarter, lets
// no more of white through.
constexpr Area kQuestionWholeCard{234, 236, 782, 522};
constexpr int kBrightestBesideTheQuestion = 191;
// The campaign map without its drifting clouds, its boat and the arrow that
// bobs over the next level: the title, the beach cards and the bottom bar.
const std::vector<Area> kMapStillParts = {{336, 25, 690, 68},   {45, 115, 478, 290}, {130, 290, 478, 350},
                                          {45, 350, 478, 480},  {552, 125, 975, 475}, {0, 690, kWidth, kHeight}};
constexpr int kChannelTolerance = 24;
// How long a click may take to show its screen before it is given again.
constexpr std::chrono::seconds kStepAgainAfter{4};
constexpr double kDifferingShare = 0.002;

// The pointer's picture, with room for any of the game's cursors around its
// hot spot. The X server draws the pointer over the window without putting
// it into the window's pixels, so no frame read back shows it; the area is
// left out all the same, so that a cursor the game drew itself could not
// make a frame differ.
Area cursor_area(int x, int y) { return {x - 16, y - 16, x + 48, y + 48}; }

int channel_of(std::uint32_t pixel, int channel) { return static_cast<int>(pixel >> (16 - 8 * channel) & 0xFF); }

bool differs_from_golden(std::uint32_t shown, const std::uint8_t* golden) {
  for (int channel = 0; channel < 3; ++channel)
    if (std::abs(channel_of(shown, channel) - golden[channel]) > kChannelTolerance) return true;
  return false;
}

bool pixels_differ(std::uint32_t one, std::uint32_t other) {
  for (int channel = 0; channel < 3; ++channel)
    if (std::abs(channel_of(one, channel) - channel_of(other, channel)) > kChannelTolerance) return true;
  return false;
}

// The share of the compared pixels (inside the areas, outside the cursor's)
// that differ from the golden picture.
double differing_share(const std::vector<std::uint32_t>& shown, const test_support::RgbaPicture& golden,
                       const std::vector<Area>& compared, const Area& cursor) {
  if (golden.width != kWidth || golden.height != kHeight || shown.size() != std::size_t{kWidth} * kHeight) return 1.0;
  std::size_t counted = 0;
  std::size_t differing = 0;
  for (const Area& area : compared)
    for (int y = std::max(area.top, 0); y < std::min(area.bottom, kHeight); ++y)
      for (int x = std::max(area.left, 0); x < std::min(area.right, kWidth); ++x) {
        if (cursor.holds(x, y)) continue;
        const std::size_t i = static_cast<std::size_t>(y) * kWidth + x;
        ++counted;
        if (differs_from_golden(shown[i], &golden.rgba[i * 4])) ++differing;
      }
  return counted == 0 ? 1.0 : static_cast<double>(differing) / static_cast<double>(counted);
}

// The brightest channel of the frame outside the area and the cursor's.
int brightest_outside(const std::vector<std::uint32_t>& shown, const Area& excluded, const Area& cursor) {
  if (shown.size() != std::size_t{kWidth} * kHeight) return 255;
  int brightest = 0;
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      if (excluded.holds(x, y) || cursor.holds(x, y)) continue;
      for (int channel = 0; channel < 3; ++channel)
        brightest = std::max(brightest, channel_of(shown[static_cast<std::size_t>(y) * kWidth + x], channel));
    }
  return brightest;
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
    test_support::copy_program_folder(CORAL_GAME_DIR, folder.file("game"));
  }

  // The program as the player starts it: the X server that xvfb-run
  // started, whatever driver the environment names; the user's folders
  // (settings, saves, cache) in the test's folder.
  std::unique_ptr<ChildProcess> Launch(const std::string& output) {
    const std::map<std::string, std::string> variables = {
        {"SDL_VIDEODRIVER", "x11"},          {"SDL_AUDIODRIVER", "dummy"},
        {"HOME", folder.file("home")},       {"XDG_CONFIG_HOME", folder.file("config")},
        {"XDG_DATA_HOME", folder.file("data")}, {"XDG_CACHE_HOME", folder.file("cache")}};
    return std::make_unique<ChildProcess>(folder.file("game/coralvane"), variables, folder.file(output));
  }

  void StartGame() {
    game = Launch("output.txt");
    ASSERT_TRUE(game->started());
  }

  // The game from its start to the new player's card.
  void StartToTheNewPlayerCard() {
    ASSERT_NO_FATAL_FAILURE(StartGame());
    const Clock::time_point start = Clock::now();
    ASSERT_NO_FATAL_FAILURE(WaitForWindow(start + seconds(20)));
    Rest();
    ASSERT_NO_FATAL_FAILURE(WaitForPicture("new_player_card", kMenuStillParts, seconds(20), start + seconds(60)));
  }

  // The game's window once it is mapped.
  void WaitForWindow(Clock::time_point deadline) {
    while ((window = input.window_of(game->pid())) == 0 && Clock::now() < deadline && !game->has_ended())
      std::this_thread::sleep_for(milliseconds(100));
    ASSERT_NE(window, 0u) << "the game shows no window\n" << Output();
  }

  // The game from its start to the main menu with the new player logged in
  // by typing the name and Enter.
  void StartAsNewPlayer() {
    ASSERT_NO_FATAL_FAILURE(StartToTheNewPlayerCard());
    input.focus(window);
    input.type(kPlayer);
    input.press("Return");
    ASSERT_NO_FATAL_FAILURE(WaitForPicture("main_menu", kMenuStillParts, seconds(4), Clock::now() + seconds(20)));
  }

  // The main menu's exit, its question answered with Enter: the program
  // ends with the code 0. The question is compared in the given parts of the
  // screen (another player's name leaves out the panel).
  void ExitFromTheMainMenu(const std::vector<Area>& compared = kMenuStillParts) {
    ASSERT_NO_FATAL_FAILURE(
        ClickUntilShown(kMenuExit, "exit_question", compared, seconds(4), Clock::now() + seconds(20)));
    input.press("Return");
    const std::optional<int> code = game->wait_for_exit(seconds(20));
    ASSERT_TRUE(code) << "the game did not end within 20 s, or a signal ended it\n" << Output();
    EXPECT_EQ(*code, 0) << Output();
  }

  // The saved players as the game's own code reads them back (naming the
  // campaign's and the tutorial's classes here also links their readers).
  corva::tidewell::core::Profiles SavedProfiles() const {
    corva::tidewell::core::link_save_types();
    return corva::tidewell::core::Profiles(folder.file("data/Corvalen07/Coralvane/corvalen07/saves/profiles.dat"));
  }

  void Click(int x, int y) {
    pointer = {x, y};
    input.click(window, x, y);
  }
  // The pointer on the sand, away from every button, so that no hover look
  // changes the picture.
  void Rest() {
    pointer = {kRestX, kRestY};
    input.move_pointer(window, kRestX, kRestY);
  }

  // The window's frame, empty when it cannot be read. The game makes its
  // window again when it sets its display mode, so the window is looked up
  // anew each time.
  std::vector<std::uint32_t> Frame() {
    if (const unsigned long current = input.window_of(game->pid())) window = current;
    return XWindowPixels(frames_from_screen ? input.root() : window, kWidth, kHeight);
  }

  // Clicks the point until the window shows the golden picture of the name:
  // a screen may let its buttons be pressed only once it has come in, and no
  // frame tells when that is.
  void ClickUntilShown(Point at, const std::string& name, const std::vector<Area>& compared, milliseconds settle,
                       Clock::time_point deadline) {
    const auto click = [this, at] {
      Click(at.x, at.y);
      Rest();
    };
    click();
    WaitForPicture(name, compared, settle, deadline, click);
  }

  // Polls the window's frame until its compared parts match the golden
  // picture of the name, doing the step again (when one is given) every few
  // seconds meanwhile. When the golden pictures are being written, the frame
  // after the settling time becomes the picture.
  void WaitForPicture(const std::string& name, const std::vector<Area>& compared, milliseconds settle,
                      Clock::time_point deadline, const std::function<void()>& step_again = {}) {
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
    Clock::time_point stepped = Clock::now();
    while (Clock::now() < deadline && !game->has_ended()) {
      shown = Frame();
      share = differing_share(shown, *golden, compared, cursor_area(pointer.x, pointer.y));
      if (share <= kDifferingShare) return;
      if (step_again && Clock::now() - stepped > kStepAgainAfter) {
        step_again();
        stepped = Clock::now();
      }
      std::this_thread::sleep_for(milliseconds(200));
    }
    const std::string kept = std::filesystem::absolute(name + "-shown.png").string();
    if (shown.size() == std::size_t{kWidth} * kHeight) test_support::WritePng(kept, picture_of(shown));
    FAIL() << "the window never showed " << name << ": " << share * 100
           << "% of the last frame's compared pixels differ (kept in " << kept << ")\n"
           << Output();
  }

  // The seller fetches the cart's water, then its juice: with the cream he
  // always carries, he holds whatever the first guest can order. Each item
  // taken is logged.
  void FetchTheDrinks() {
    std::size_t taken = LogCount(kItemTaken);
    for (const Point& drink : {kWater, kJuice}) {
      Click(drink.x, drink.y);
      Rest();
      ASSERT_TRUE(WaitForLog(kItemTaken, ++taken, Clock::now() + seconds(20)))
          << "the seller took no drink from the cart\n" << Output();
    }
  }

  // Guests walk along the shore path and pass by unless clicked: one is
  // found by what moves on the path between two frames and clicked.
  void SeatAGuestWalkingPast() {
    const Clock::time_point deadline = Clock::now() + seconds(60);
    while (Clock::now() < deadline && !game->has_ended()) {
      const std::optional<Point> guest = WalkingGuest();
      if (!guest) continue;
      Click(guest->x, guest->y);
      Rest();
      if (WaitForLog("game_action_customer_start_operate", 1, Clock::now() + seconds(2))) return;
    }
    FAIL() << "no guest walking past could be clicked\n" << Output();
  }

  // The middle of something moving on the shore path: the columns where the
  // guests' legs change between two frames, the widest run of them.
  std::optional<Point> WalkingGuest() {
    const std::vector<std::uint32_t> before = Frame();
    std::this_thread::sleep_for(milliseconds(120));
    const std::vector<std::uint32_t> after = Frame();
    if (before.size() != after.size() || after.size() != std::size_t{kWidth} * kHeight) return std::nullopt;
    int best_left = 0;
    int best_width = 0;
    int run_left = -1;
    for (int x = 0; x <= kWidth; ++x) {
      const bool moving = x < kWidth && MovingRows(before, after, x) >= 2;
      if (moving && run_left < 0) run_left = x;
      if (!moving && run_left >= 0) {
        if (x - run_left > best_width) best_left = run_left, best_width = x - run_left;
        run_left = -1;
      }
    }
    if (best_width < kSmallestGuestWidth) return std::nullopt;
    return Point{best_left + best_width / 2, kGuestHipsY};
  }
  static int MovingRows(const std::vector<std::uint32_t>& before, const std::vector<std::uint32_t>& after, int x) {
    int rows = 0;
    for (int y = kPathTop; y < kPathBottom; ++y) {
      const std::size_t i = static_cast<std::size_t>(y) * kWidth + x;
      rows += pixels_differ(before[i], after[i]);
    }
    return rows;
  }

  // The seated guest lies on the first free lounge: the lounge whose place
  // differs most from the level's first frame. A click on the guest
  // answers the order; the seller walks there and serves it (clicked again
  // while the guest may still be settling on the lounge).
  void ServeTheSeatedGuest() {
    const Clock::time_point deadline = Clock::now() + seconds(40);
    while (Clock::now() < deadline && !game->has_ended()) {
      const std::vector<std::uint32_t> shown = Frame();
      ASSERT_EQ(shown.size(), level_start.size()) << "the window cannot be read";
      const Area* lounge = &kLounges[0];
      for (const Area& other : kLounges)
        if (Differing(shown, other) > Differing(shown, *lounge)) lounge = &other;
      Click((lounge->left + lounge->right) / 2, (lounge->top + lounge->bottom) / 2);
      Rest();
      if (WaitForLog("game_action_customer_served", 1, Clock::now() + seconds(10))) return;
    }
    FAIL() << "the seated guest was not served\n" << Output();
  }
  std::size_t Differing(const std::vector<std::uint32_t>& shown, const Area& area) const {
    std::size_t differing = 0;
    for (int y = area.top; y < area.bottom; ++y)
      for (int x = area.left; x < area.right; ++x) {
        const std::size_t i = static_cast<std::size_t>(y) * kWidth + x;
        differing += pixels_differ(level_start[i], shown[i]);
      }
    return differing;
  }

  // The game's log, as far as it is written.
  std::string Log() const { return test_support::read_file(folder.file("game/coralvane.log")); }
  std::size_t LogCount(const std::string& text) const {
    const std::string log = Log();
    std::size_t count = 0;
    for (std::size_t at = log.find(text); at != std::string::npos; at = log.find(text, at + text.size())) ++count;
    return count;
  }
  // Polls until the condition holds; false when the time is up first or the
  // game has ended.
  template <class Condition>
  bool WaitUntil(Condition condition, Clock::time_point deadline) {
    while (!condition()) {
      if (Clock::now() >= deadline || game->has_ended()) return false;
      std::this_thread::sleep_for(milliseconds(100));
    }
    return true;
  }
  bool WaitForLog(const std::string& text, std::size_t times, Clock::time_point deadline) {
    return WaitUntil([&] { return LogCount(text) >= times; }, deadline);
  }
  // The log's lines whose message begins with "error: " (after the
  // channel's name in brackets).
  std::string ErrorLines() const {
    std::istringstream log(Log());
    std::string errors;
    for (std::string line; std::getline(log, line);) {
      const std::size_t message = line.rfind('[', 0) == 0 ? line.find("] ") : std::string::npos;
      const std::size_t begin = message == std::string::npos ? 0 : message + 2;
      if (line.compare(begin, 7, "error: ") == 0) errors += line + "\n";
    }
    return errors;
  }

  std::string Output() const { return "the game's output:\n" + test_support::read_file(folder.file("output.txt")); }

  // Every file of the program folder with its size and time of writing,
  // but the log: the game logs beside its executable where it may.
  std::map<std::string, std::string> ProgramFiles() const {
    std::map<std::string, std::string> files;
    const std::filesystem::path root = folder.file("game");
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
      const std::string name = std::filesystem::relative(entry.path(), root).string();
      if (entry.is_regular_file() && name != "coralvane.log" && name != "coralvane.prev.log")
        files[name] = std::to_string(entry.file_size()) + " bytes written at " +
                      std::to_string(entry.last_write_time().time_since_epoch().count());
    }
    return files;
  }
  // The names of the files that differ between two listings, or that only
  // one of them has.
  static std::string ChangedFiles(const std::map<std::string, std::string>& before,
                                  const std::map<std::string, std::string>& after) {
    std::string changed;
    for (const auto& [name, state] : after) {
      const auto kept = before.find(name);
      if (kept == before.end() || kept->second != state) changed += name + " ";
    }
    for (const auto& [name, state] : before)
      if (after.count(name) == 0) changed += name + " (gone) ";
    return changed;
  }
  // The user's configuration file, where the game reads and saves it.
  std::string UserConfigPath() const {
    return folder.file("data/Corvalen07/Coralvane/corvalen07/config/Coralvane_user.cfg.xml");
  }

  test_support::TempFolder folder;
  XInput input;
  std::unique_ptr<ChildProcess> game;
  unsigned long window = 0;
  // Frames are read from the screen, as the player sees it (the window is
  // then at its top-left corner), not from the window: a hidden window's
  // pixels do not say what the screen shows.
  bool frames_from_screen = false;
  Point pointer{kRestX, kRestY};
  std::vector<std::uint32_t> level_start;
};

// The whole road of a first start with real input: the logos and the
// loading screen lead to the main menu, which asks the new player's name;
// the name typed and Enter log the player in; the exit button's question,
// answered with Enter, ends the program with the code 0, and the player's
// profile is saved.
TEST_F(RealGame, StartsToTheMainMenuAndEndsOnExitAndEnter) {
  ASSERT_NO_FATAL_FAILURE(StartAsNewPlayer());
  ASSERT_NO_FATAL_FAILURE(ExitFromTheMainMenu());

  // Read back by the game's own code: the profile with its campaign and its
  // tutorial progress.
  const auto profile = SavedProfiles().find(kPlayer);
  ASSERT_TRUE(profile) << "no profile \"" << kPlayer << "\" saved";
  EXPECT_TRUE(profile->find_property<corva::tidewell::core::CampaignPlayer>());
  EXPECT_TRUE(profile->find_property<corva::tidewell::core::TutorialPlayer>());
}

// Pills pressed at their far ends with real clicks, as a player aims at a
// button: the first player's ok at its right end logs the typed name in; the
// main menu's options shows the hand at its left end and over its caption,
// and opens the options card; the card's ok at its left end closes it; the
// exit question's leave at its right end ends the program with 0.
TEST_F(RealGame, PillsTakeTheClickAtTheirFarEnds) {
  ASSERT_NO_FATAL_FAILURE(StartToTheNewPlayerCard());
  input.focus(window);
  input.type(kPlayer);
  ASSERT_NO_FATAL_FAILURE(
      ClickUntilShown(kNameOkRightEnd, "main_menu", kMenuStillParts, seconds(4), Clock::now() + seconds(20)));
  for (const Point& over : {kMenuOptionsLeftEnd, kMenuOptionsCaption}) {
    input.move_pointer(window, over.x, over.y);
    EXPECT_TRUE(WaitUntil([this] { return input.cursor_hot_spot() == kHandHotSpot; }, Clock::now() + seconds(5)))
        << "no hand over the options button at (" << over.x << ", " << over.y << ")";
  }
  ASSERT_NO_FATAL_FAILURE(
      ClickUntilShown(kMenuOptionsLeftEnd, "options_card", kOptionsCard, seconds(2), Clock::now() + seconds(20)));
  ASSERT_NO_FATAL_FAILURE(
      ClickUntilShown(kOptionsOkLeftEnd, "main_menu", kMenuStillParts, seconds(4), Clock::now() + seconds(20)));
  ASSERT_NO_FATAL_FAILURE(
      ClickUntilShown(kMenuExit, "exit_question", kMenuStillParts, seconds(4), Clock::now() + seconds(20)));
  Click(kLeaveRightEnd.x, kLeaveRightEnd.y);
  const std::optional<int> code = game->wait_for_exit(seconds(20));
  ASSERT_TRUE(code) << "the game did not end within 20 s of the leave's click\n" << Output();
  EXPECT_EQ(*code, 0) << Output();
}

// A name typed on a keyboard of other alphabets: the characters of the
// English game's code page (windows-1252) show in the edit box and the
// player's panel as typed, and are saved and shown again after a new start;
// the Cyrillic letters and the emoji, which that code page lacks, are
// refused as they are typed, never shown or saved as "?", and a line under
// the field says so for a few seconds.
TEST_F(RealGame, KeepsTheCodePagesCharactersOfATypedNameAndRefusesTheOthers) {
  ASSERT_NO_FATAL_FAILURE(StartToTheNewPlayerCard());
  input.focus(window);
  input.type_characters(U"Zo\u00E9\U0001F334\u0416\u043E\u0440\u0430 M\u00FC\u00DF");
  ASSERT_NO_FATAL_FAILURE(WaitForPicture("name_typed", kNameCard, seconds(2), Clock::now() + seconds(20)));
  ASSERT_NO_FATAL_FAILURE(WaitForPicture("name_typed_line_gone", kNameCard, seconds(6), Clock::now() + seconds(20)));
  input.press("Return");
  ASSERT_NO_FATAL_FAILURE(WaitForPicture("main_menu_named", kMenuStillParts, seconds(4), Clock::now() + seconds(20)));
  ASSERT_NO_FATAL_FAILURE(ExitFromTheMainMenu(kMenuBelowThePanel));

  const corva::tidewell::core::Profiles saved = SavedProfiles();
  ASSERT_EQ(saved.size(), 1u);
  EXPECT_EQ(saved.profile_at(0)->name(), "Zo\xE9 M\xFC\xDF");

  ASSERT_NO_FATAL_FAILURE(StartGame());
  ASSERT_NO_FATAL_FAILURE(WaitForWindow(Clock::now() + seconds(20)));
  Rest();
  ASSERT_NO_FATAL_FAILURE(WaitForPicture("main_menu_named", kMenuStillParts, seconds(20), Clock::now() + seconds(60)));
  ASSERT_NO_FATAL_FAILURE(ExitFromTheMainMenu(kMenuBelowThePanel));
}

// A second start while the game runs brings the running game's window to
// the front, over the window that hid it, and ends with the code 0; the
// running game goes on.
TEST_F(RealGame, ASecondStartBringsTheRunningGameToTheFrontAndEnds) {
  ASSERT_NO_FATAL_FAILURE(StartToTheNewPlayerCard());
  constexpr std::uint32_t kCoverColour = 0x204060;
  ASSERT_NE(input.cover_screen(kCoverColour), 0u);
  frames_from_screen = true;
  const std::vector<std::uint32_t> hidden = Frame();
  ASSERT_EQ(hidden.size(), std::size_t{kWidth} * kHeight);
  ASSERT_EQ(hidden[std::size_t{kHeight} / 2 * kWidth + kWidth / 2] & 0xFFFFFF, kCoverColour) << "the cover hides the game";

  const std::unique_ptr<ChildProcess> second = Launch("second_output.txt");
  ASSERT_TRUE(second->started());
  const std::optional<int> code = second->wait_for_exit(seconds(20));
  ASSERT_TRUE(code) << "the second start did not end within 20 s\n"
                    << test_support::read_file(folder.file("second_output.txt"));
  EXPECT_EQ(*code, 0);
  ASSERT_NO_FATAL_FAILURE(WaitForPicture("new_player_card", kMenuStillParts, seconds(1), Clock::now() + seconds(10)));

  input.focus(window);
  input.type(kPlayer);
  input.press("Return");
  ASSERT_NO_FATAL_FAILURE(WaitForPicture("main_menu", kMenuStillParts, seconds(4), Clock::now() + seconds(20)));
  ASSERT_NO_FATAL_FAILURE(ExitFromTheMainMenu());
}

// A second start that cannot reach the running game (here a holder of the
// game's single-instance socket that never answers, as a game that hangs):
// a message box says that the game is already running; answered, the start
// ends with the code 0, having shown no window of its own and saved nothing.
TEST_F(RealGame, ASecondStartThatCannotReachTheRunningGameSaysSoInAMessageBox) {
  bool held = false;
  const platform::InstanceMutex hung = platform::create_instance_mutex(L"CoralvaneMutex", held);
  ASSERT_FALSE(held);
  ASSERT_NO_FATAL_FAILURE(StartGame());
  unsigned long box = 0;
  ASSERT_TRUE(WaitUntil([&] { return (box = input.window_named("Coralvane")) != 0; }, Clock::now() + seconds(30)))
      << "no message box\n" << Output();
  EXPECT_NE(input.window_of(game->pid()), box) << "the box is no game window";
  // The box's text and button, once it has been drawn.
  std::this_thread::sleep_for(seconds(1));
  const auto [width, height] = input.size_of(box);
  const std::vector<std::uint32_t> shown = XWindowPixels(box, width, height);
  ASSERT_EQ(shown.size(), static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
  std::vector<std::uint32_t> opaque(shown);
  for (std::uint32_t& pixel : opaque) pixel |= 0xFF000000u;
  EXPECT_EQ(test_support::CompareWithGolden("screens_window", "already_running",
                                            test_support::PictureFromArgb(opaque.data(), width, height)),
            "");

  input.focus(box);
  input.press("Return");
  const std::optional<int> code = game->wait_for_exit(seconds(10));
  ASSERT_TRUE(code) << "the second start did not end after its box was answered\n" << Output();
  EXPECT_EQ(*code, 0);
  EXPECT_FALSE(std::filesystem::exists(folder.file("data/Corvalen07/Coralvane/corvalen07/saves")));
  platform::close_instance_mutex(hung);
}

// The window closed in the middle of a level (the window manager's close
// button): the game ends at once, with the code 0 and no error, and the
// player is saved as the level's exit leaves him: the level in progress is
// dropped, the campaign and the tutorial's progress are kept.
TEST_F(RealGame, ClosingTheWindowInALevelEndsTheGameWithThePlayerSaved) {
  ASSERT_NO_FATAL_FAILURE(StartAsNewPlayer());
  Click(kPlay.x, kPlay.y);
  Rest();
  ASSERT_TRUE(WaitForLog("game_action_game_started", 1, Clock::now() + seconds(30))) << Output();
  ASSERT_NO_FATAL_FAILURE(WaitForPicture("first_level", kLevelStillParts, seconds(2), Clock::now() + seconds(20)));

  input.request_close(window);
  const std::optional<int> code = game->wait_for_exit(seconds(30));
  ASSERT_TRUE(code) << "the game did not end within 30 s of the close, or a signal ended it\n" << Output();
  EXPECT_EQ(*code, 0) << Output();
  EXPECT_EQ(ErrorLines(), "") << "the log has errors";

  const auto profile = SavedProfiles().find(kPlayer);
  ASSERT_TRUE(profile) << "no profile \"" << kPlayer << "\" saved";
  const auto campaign = profile->find_property<corva::tidewell::core::CampaignPlayer>();
  ASSERT_TRUE(campaign);
  EXPECT_EQ(campaign->money(), 0);
  EXPECT_TRUE(profile->find_property<corva::tidewell::core::TutorialPlayer>());
}

// The first level as a player plays it: the drinks fetched from the cart,
// a guest walking past clicked and seated, the guest's order clicked and
// served; then the break menu, its leave question (the level beside its card
// dimmed whole), its exit back to the campaign map, the map's menu button and
// the main menu's exit. The log holds no error.
TEST_F(RealGame, ServesTheFirstGuestOfTheFirstLevelAndLeavesByTheBreakMenu) {
  ASSERT_NO_FATAL_FAILURE(StartAsNewPlayer());
  Click(kPlay.x, kPlay.y);
  Rest();
  ASSERT_TRUE(WaitForLog("game_action_game_started", 1, Clock::now() + seconds(30))) << Output();
  ASSERT_NO_FATAL_FAILURE(WaitForPicture("first_level", kLevelStillParts, seconds(2), Clock::now() + seconds(20)));
  level_start = Frame();

  ASSERT_NO_FATAL_FAILURE(FetchTheDrinks());
  ASSERT_NO_FATAL_FAILURE(SeatAGuestWalkingPast());
  ASSERT_TRUE(WaitForLog("game_action_customer_generate_order", 1, Clock::now() + seconds(60)))
      << "the seated guest orders\n" << Output();
  ASSERT_NO_FATAL_FAILURE(ServeTheSeatedGuest());
  ASSERT_NO_FATAL_FAILURE(
      WaitForPicture("first_guest_served", kPanelPlates, seconds(3), Clock::now() + seconds(20)));
  EXPECT_TRUE(WaitUntil([this] { return Differing(Frame(), kMoneyNumber) > 0; }, Clock::now() + seconds(20)))
      << "the panel's money is still the level's first 0";

  input.press("Escape");
  ASSERT_NO_FATAL_FAILURE(WaitForPicture("break_menu", kBreakMenuCard, seconds(2), Clock::now() + seconds(20)));
  ASSERT_NO_FATAL_FAILURE(
      ClickUntilShown(kLeaveLevel, "leave_question", kQuestionCard, seconds(2), Clock::now() + seconds(20)));
  // The seller's balloon and the hint's arrow lie beside the card: dimmed too.
  EXPECT_LE(brightest_outside(Frame(), kQuestionWholeCard, cursor_area(pointer.x, pointer.y)),
            kBrightestBesideTheQuestion)
      << "something of the level shows undimmed beside the leave question";
  input.press("Return");
  ASSERT_NO_FATAL_FAILURE(WaitForPicture("campaign_map", kMapStillParts, seconds(4), Clock::now() + seconds(30)));
  ASSERT_NO_FATAL_FAILURE(
      ClickUntilShown(kMapMenu, "main_menu", kMenuStillParts, seconds(4), Clock::now() + seconds(20)));
  ASSERT_NO_FATAL_FAILURE(ExitFromTheMainMenu());
  EXPECT_EQ(ErrorLines(), "") << "the log has errors";
}

// The files a player may damage by hand or a broken copy may leave cut
// short: the application configuration (to inside its first element), the
// game's settings file, and the user's volumes of -500 and 99999. The game
// starts laid out for its own screen of 1024 x 768 as always, plays and
// ends; it writes nothing into its program folder, and the user's file
// holds the volumes clamped to percentages.
TEST_F(RealGame, DamagedSettingsStartAtTheGamesOwnSizeAndWriteNothingIntoTheProgramFolder) {
  const std::string config = folder.file("game/config/Coralvane.cfg.xml");
  const std::string shipped_config = test_support::read_file(config);
  const std::size_t inside_first_element = shipped_config.find("<app dt=\"0.");
  ASSERT_NE(inside_first_element, std::string::npos);
  test_support::write_file(config, shipped_config.substr(0, inside_first_element + 11));
  const std::string settings = folder.file("game/app.xml");
  const std::string shipped_settings = test_support::read_file(settings);
  test_support::write_file(settings, shipped_settings.substr(0, shipped_settings.find("<app") + 10));
  test_support::write_file(UserConfigPath(), "<root><sound volume=\"-500\"/><music volume=\"99999\"/></root>");
  const std::map<std::string, std::string> shipped = ProgramFiles();

  ASSERT_NO_FATAL_FAILURE(StartAsNewPlayer());
  ASSERT_NO_FATAL_FAILURE(ExitFromTheMainMenu());

  EXPECT_EQ(ChangedFiles(shipped, ProgramFiles()), "");
  corva::kite::ConfigDocument user;
  ASSERT_TRUE(user.load(UserConfigPath()));
  EXPECT_EQ(user.get<int>("sound/@volume", -1), 0);
  EXPECT_EQ(user.get<int>("music/@volume", -1), 100);
}

// An archive missing or cut short ends the start before any screen: the
// error's first line tells the player in words which file is missing or
// damaged and what to do, in the box and on standard error; the box closes on
// a stop signal, the program ends with -1 and writes nothing, in its folder
// or the user's.
TEST_F(RealGame, AMissingOrDamagedArchiveEndsTheStartNamingIt) {
  const struct {
    const char* archive;
    long long cut_to;  // -1: removed
    const char* first_line;
  } cases[] = {
      {"xml.pak", 60000, "The game's files are damaged: packages/xml.pak. Please reinstall the game."},
      {"xml-en.pak", -1, "The game's files are missing: packages/xml-en.pak. Please reinstall the game."},
      {"data.pak", -1, "The game's files are missing: packages/data.pak. Please reinstall the game."},
      {"data.pak", 1000000, "The game's files are damaged: packages/data.pak. Please reinstall the game."},
  };
  const std::map<std::string, std::string> shipped = ProgramFiles();
  std::map<std::string, std::filesystem::file_time_type> shipped_times;
  for (const auto& c : cases)
    shipped_times[c.archive] = std::filesystem::last_write_time(folder.file("game/packages/") + c.archive);
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.archive) + " cut to " + std::to_string(c.cut_to));
    const std::string archive = folder.file("game/packages/") + c.archive;
    if (c.cut_to < 0)
      std::filesystem::remove(archive);
    else
      std::filesystem::resize_file(archive, static_cast<std::uintmax_t>(c.cut_to));
    const std::map<std::string, std::string> damaged = ProgramFiles();

    ASSERT_NO_FATAL_FAILURE(StartGame());
    // The error's box waits for an answer; once it is shown a stop signal closes it.
    ASSERT_TRUE(WaitForLog(c.first_line, 1, Clock::now() + seconds(30))) << Output();
    ASSERT_TRUE(WaitUntil([] { return mapped_window_titled("Coralvane").has_value(); }, Clock::now() + seconds(30)))
        << "no error box\n" << Output();
    ::kill(game->pid(), SIGTERM);
    const std::optional<int> code = game->wait_for_exit(seconds(20));
    ASSERT_TRUE(code) << "the box did not close on a stop signal\n" << Output();
    EXPECT_EQ(*code, 255) << Output();
    EXPECT_NE(Output().find(c.first_line), std::string::npos) << Output();
    EXPECT_EQ(ChangedFiles(damaged, ProgramFiles()), "");
    for (const char* user_folder : {"data", "config"})
      EXPECT_FALSE(std::filesystem::exists(folder.file(user_folder))) << "the user's " << user_folder << " was written";

    const std::string intact = std::string(CORAL_GAME_DIR) + "/packages/" + c.archive;
    std::filesystem::copy_file(intact, archive, std::filesystem::copy_options::overwrite_existing);
    std::filesystem::last_write_time(archive, shipped_times.at(c.archive));
  }
  EXPECT_EQ(ChangedFiles(shipped, ProgramFiles()), "");
}

}  // namespace
