// The real game, as a player meets it, when its saved files go wrong: the
// user's data folder full or read-only, the saved players damaged, and an
// error that ends the game. The built program folder, copied, runs under the
// virtual X server with the user's data folder on a small disk of the test's
// own (a tmpfs in a mount namespace of its own, at a fixed path so that the
// notices' texts are always the same); its frames are read back and compared
// with golden pictures, and real keys answer it.
#include <gtest/gtest.h>
#include <sched.h>
#include <signal.h>
#include <pwd.h>
#include <sys/mount.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "core/Profile.hpp"
#include "core/Profiles.hpp"
#include "core/save_types.hpp"
#include "display_window/x_screenshot.hpp"
#include "saves_window/x_windows.hpp"
#include "screens_window/game_process.hpp"
#include "screens_window/x_input.hpp"
#include "support/GoldenPicture.hpp"
#include "support/TempFolder.hpp"

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;
using std::chrono::seconds;
using namespace std::string_literals;

constexpr int kWidth = 1024;
constexpr int kHeight = 768;
constexpr const char* kPlayer = "sandy";
struct Point {
  int x, y;
};
// The centres of the main menu's play button and of its player's plate.
constexpr Point kPlay{512, 338};
constexpr Point kPlayerPlate{205, 43};

// The small disk of the user's data, private to this test's namespace.
const std::string kUserDisk = "/srv";
const std::string kDataHome = kUserDisk + "/data";
const std::string kSaves = kDataHome + "/Corvalen07/Coralvane/corvalen07/saves";

struct Area {
  int left, top, right, bottom;
};
// The main menu without its moving sky and shore (as the real game's test
// compares it), and a card in the middle of the screen.
const std::vector<Area> kMenuStillParts = {{0, 0, kWidth, 56}, {0, 272, kWidth, 560}, {0, 616, kWidth, kHeight}};
const std::vector<Area> kCard = {{192, 204, 832, 564}};
// The player list's card, whatever the menu's plate behind it shows (its
// text lights up under the pointer).
const std::vector<Area> kPlayerListCard = {{214, 115, 802, 642}};
constexpr int kChannelTolerance = 24;
constexpr double kDifferingShare = 0.002;

// The last-logged-player record: the stream header, flags 2, version 0, the name.
std::string last_logged_record(const std::string& name) {
  const auto int32 = [](std::uint32_t value) {
    return std::string{char(value & 0xFF), char(value >> 8 & 0xFF), char(value >> 16 & 0xFF), char(value >> 24)};
  };
  return "corva::io::Stream"s + int32(2) + int32(0) + int32(static_cast<std::uint32_t>(name.size())) + name;
}

// Mounts made by the test stay in a namespace of its own, never the machine's.
bool enter_own_mount_namespace() {
  static const bool entered = enter_own_network_namespace() && ::unshare(CLONE_NEWNS) == 0 &&
                              ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
  return entered;
}

double differing_share(const std::vector<std::uint32_t>& shown, const test_support::RgbaPicture& golden,
                       const std::vector<Area>& compared) {
  if (golden.width != kWidth || golden.height != kHeight || shown.size() != std::size_t{kWidth} * kHeight) return 1.0;
  std::size_t counted = 0, differing = 0;
  for (const Area& area : compared)
    for (int y = area.top; y < area.bottom; ++y)
      for (int x = area.left; x < area.right; ++x) {
        const std::size_t i = static_cast<std::size_t>(y) * kWidth + x;
        ++counted;
        for (int channel = 0; channel < 3; ++channel) {
          const int value = static_cast<int>(shown[i] >> (16 - 8 * channel) & 0xFF);
          if (std::abs(value - golden.rgba[i * 4 + channel]) > kChannelTolerance) {
            ++differing;
            break;
          }
        }
      }
  return counted == 0 ? 1.0 : static_cast<double>(differing) / static_cast<double>(counted);
}

class SavedFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!input.connected()) GTEST_SKIP() << "no X server: run under xvfb-run";
    ASSERT_TRUE(input.can_fake_input()) << "the X server lacks the XTest extension";
    if (!std::filesystem::is_directory(kUserDisk) || !enter_own_mount_namespace())
      GTEST_SKIP() << "no mount namespace of its own, or no " << kUserDisk << " to mount on, here";
    program_folder = folder.file("game");
    test_support::copy_program_folder(CORAL_GAME_DIR, program_folder);
  }
  void TearDown() override {
    game.reset();
    // The namespace is the test process's: later tests must not see these.
    for (auto at = mounts.rbegin(); at != mounts.rend(); ++at) ::umount2(at->c_str(), MNT_DETACH);
  }

  // A small disk of its own at the folder.
  void MountDisk(const std::string& folder, std::size_t bytes) {
    const std::string options = "size=" + std::to_string(bytes) + ",mode=0755";
    ASSERT_EQ(::mount("tmpfs", folder.c_str(), "tmpfs", 0, options.c_str()), 0) << "cannot mount a tmpfs on " << folder;
    mounts.push_back(folder);
  }
  // The user's data on a disk of that many bytes.
  void MountUserDisk(std::size_t bytes) {
    ASSERT_NO_FATAL_FAILURE(MountDisk(kUserDisk, bytes));
    std::filesystem::create_directories(kDataHome);
  }
  // Fills the user's disk to the last byte.
  void FillUserDisk() {
    std::ofstream filler(kUserDisk + "/filler", std::ios::binary);
    const std::string block(512, 'x');
    while (filler.write(block.data(), static_cast<std::streamsize>(block.size()))) {
    }
  }
  // The user's data folder, as it is now, read-only (root too is refused).
  void MakeUserDataReadOnly() {
    ASSERT_EQ(::mount(kDataHome.c_str(), kDataHome.c_str(), nullptr, MS_BIND, nullptr), 0);
    ASSERT_EQ(::mount(nullptr, kDataHome.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr), 0);
  }

  void StartGame(const std::vector<std::string>& arguments = {}) {
    const std::map<std::string, std::string> variables = {
        {"SDL_VIDEODRIVER", "x11"},        {"SDL_AUDIODRIVER", "dummy"},
        {"HOME", folder.file("home")},     {"XDG_CONFIG_HOME", folder.file("config")},
        {"XDG_DATA_HOME", kDataHome},      {"XDG_CACHE_HOME", folder.file("cache")}};
    game = std::make_unique<ChildProcess>(program_folder + "/coralvane", variables, folder.file("output.txt"),
                                          arguments);
    ASSERT_TRUE(game->started());
  }
  // As a service or "env -i" starts it: no HOME, no XDG folder.
  void StartGameWithoutHome() {
    game = std::make_unique<ChildProcess>(
        program_folder + "/coralvane", std::map<std::string, std::string>{{"SDL_VIDEODRIVER", "x11"}, {"SDL_AUDIODRIVER", "dummy"}},
        folder.file("output.txt"), std::vector<std::string>{},
        std::vector<std::string>{"HOME", "XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME"});
    ASSERT_TRUE(game->started());
  }
  // Waits for the log to hold the text.
  std::vector<std::uint32_t> Frame() {
    const unsigned long window = input.window_of(game->pid());
    return window == 0 ? std::vector<std::uint32_t>{} : XWindowPixels(window, kWidth, kHeight);
  }

  // Polls the window until its compared parts match the golden picture
  // (of this test's area, or of the real game's test where named so).
  void WaitForPicture(const std::string& area, const std::string& name, const std::vector<Area>& compared,
                      seconds limit) {
    const std::string path = test_support::GoldenPath(area, name);
    const Clock::time_point deadline = Clock::now() + limit;
    if (test_support::UpdatingGolden() && area == "saves_window") {
      // Long enough for the logos of a start on a busy machine.
      std::this_thread::sleep_for(seconds(20));
      const std::vector<std::uint32_t> shown = Frame();
      ASSERT_EQ(shown.size(), std::size_t{kWidth} * kHeight) << "the window cannot be read\n" << Output();
      ASSERT_TRUE(test_support::WritePng(path, Picture(shown))) << path;
      return;
    }
    const std::optional<test_support::RgbaPicture> golden = test_support::ReadPng(path);
    ASSERT_TRUE(golden) << "no golden picture " << path << "; rerun with CORAL_UPDATE_GOLDEN=1 to make it";
    std::vector<std::uint32_t> shown;
    double share = 1.0;
    while (Clock::now() < deadline && !game->has_ended()) {
      shown = Frame();
      share = differing_share(shown, *golden, compared);
      if (share <= kDifferingShare) return;
      std::this_thread::sleep_for(milliseconds(200));
    }
    const std::string kept = std::filesystem::absolute(name + "-shown.png").string();
    if (shown.size() == std::size_t{kWidth} * kHeight) test_support::WritePng(kept, Picture(shown));
    FAIL() << "the window never showed " << name << ": " << share * 100 << "% differ (kept in " << kept << ")\n"
           << Output();
  }
  // Clicks the point every few seconds until the window shows the player
  // list of the golden picture (of this test's area): a click before the
  // screen takes input is lost.
  void ClickUntilPicture(Point point, const std::string& name, seconds limit) {
    const std::string path = test_support::GoldenPath("saves_window", name);
    const Clock::time_point deadline = Clock::now() + limit;
    if (test_support::UpdatingGolden()) {
      std::this_thread::sleep_for(seconds(20));
      input.click(input.window_of(game->pid()), point.x, point.y);
      return WaitForPicture("saves_window", name, {}, limit);
    }
    const std::optional<test_support::RgbaPicture> golden = test_support::ReadPng(path);
    ASSERT_TRUE(golden) << "no golden picture " << path << "; rerun with CORAL_UPDATE_GOLDEN=1 to make it";
    Clock::time_point next_click = Clock::now();
    std::vector<std::uint32_t> shown;
    while (differing_share(shown = Frame(), *golden, kPlayerListCard) > kDifferingShare) {
      ASSERT_FALSE(game->has_ended()) << Output() << Log();
      if (Clock::now() >= deadline) {
        const std::string kept = std::filesystem::absolute(name + "-shown.png").string();
        if (shown.size() == std::size_t{kWidth} * kHeight) test_support::WritePng(kept, Picture(shown));
        FAIL() << "the window never showed " << name << " (kept in " << kept << ")\n" << Log();
      }
      if (Clock::now() >= next_click) {
        input.click(input.window_of(game->pid()), point.x, point.y);
        next_click = Clock::now() + seconds(3);
      }
      std::this_thread::sleep_for(milliseconds(200));
    }
  }
  static test_support::RgbaPicture Picture(std::vector<std::uint32_t> pixels) {
    for (std::uint32_t& pixel : pixels) pixel |= 0xFF000000u;
    return test_support::PictureFromArgb(pixels.data(), kWidth, kHeight);
  }

  // A new player's name typed into the card and Enter, and the main menu.
  void TypeTheNewPlayersName() {
    ASSERT_NO_FATAL_FAILURE(WaitForPicture("screens_window", "new_player_card", kMenuStillParts, seconds(60)));
    input.focus(input.window_of(game->pid()));
    input.type(kPlayer);
    input.press("Return");
  }
  // The notice over the start's new-player card, answered with Enter, then
  // the new player named, and the main menu.
  void AnswerTheNoticeAndNameThePlayer(const std::string& notice) {
    ASSERT_NO_FATAL_FAILURE(WaitForPicture("saves_window", notice, kMenuStillParts, seconds(60)));
    input.focus(input.window_of(game->pid()));
    input.press("Return");
    ASSERT_NO_FATAL_FAILURE(TypeTheNewPlayersName());
    ASSERT_NO_FATAL_FAILURE(WaitForPicture("screens_window", "main_menu", kMenuStillParts, seconds(20)));
  }
  // A notice answered with Enter gives the main menu again.
  void AnswerTheNoticeOverTheMenu(const std::string& notice) {
    ASSERT_NO_FATAL_FAILURE(WaitForPicture("saves_window", notice, kMenuStillParts, seconds(30)));
    input.press("Return");
    ASSERT_NO_FATAL_FAILURE(WaitForPicture("screens_window", "main_menu", kMenuStillParts, seconds(20)));
  }
  // The system's box the game shows as it ends (smaller than the game's
  // window, which is gone by then), answered with Enter.
  void AnswerTheBoxAtTheEnd() {
    const Clock::time_point deadline = Clock::now() + seconds(20);
    std::optional<ScreenRect> box;
    while (!((box = mapped_window_titled("Coralvane")) && box->width < kWidth) && Clock::now() < deadline &&
           !game->has_ended())
      std::this_thread::sleep_for(milliseconds(200));
    ASSERT_TRUE(box && box->width < kWidth) << "no box as the game ends\n" << Output() << Log();
    input.focus(input.window_named("Coralvane"));
    input.press("Return");
  }
  // A stop signal ends the game in order, with the code 0.
  void StopTheGame() {
    ::kill(game->pid(), SIGTERM);
    const std::optional<int> code = game->wait_for_exit(seconds(20));
    ASSERT_TRUE(code) << "the game did not end on a stop signal\n" << Output();
    EXPECT_EQ(*code, 0) << Output();
  }

  std::string Log() const { return test_support::read_file(program_folder + "/coralvane.log"); }
  // Polls the log until it holds the text; a game that ends first fails.
  void WaitForLog(const std::string& text, seconds limit) {
    const Clock::time_point deadline = Clock::now() + limit;
    while (Log().find(text) == std::string::npos) {
      ASSERT_FALSE(game->has_ended()) << "the game ended before its log said " << text << "\n" << Output() << Log();
      ASSERT_LT(Clock::now(), deadline) << "the log never said " << text << "\n" << Log();
      std::this_thread::sleep_for(milliseconds(200));
    }
  }
  std::string Output() const { return "the game's output:\n" + test_support::read_file(folder.file("output.txt")); }

  test_support::TempFolder folder;
  XInput input;
  std::unique_ptr<ChildProcess> game;
  std::string program_folder;
  std::vector<std::string> mounts;
};

// A full disk at the first start: the new player is asked for, told once
// that the progress cannot be saved and where it would go, and plays on. The
// window closed, the game saves a last time, says in a box that the progress
// could not be saved, and ends normally once it is answered; the reason is
// in the log.
TEST_F(SavedFiles, AFullDiskAtTheFirstStartIsToldOnceAndAgainAsTheWindowCloses) {
  ASSERT_NO_FATAL_FAILURE(MountUserDisk(64 * 1024));
  FillUserDisk();
  ASSERT_NO_FATAL_FAILURE(StartGame());
  ASSERT_NO_FATAL_FAILURE(TypeTheNewPlayersName());
  ASSERT_NO_FATAL_FAILURE(AnswerTheNoticeOverTheMenu("save_failed_notice"));
  input.request_close(input.window_of(game->pid()));
  ASSERT_NO_FATAL_FAILURE(AnswerTheBoxAtTheEnd());
  const std::optional<int> code = game->wait_for_exit(seconds(20));
  ASSERT_TRUE(code) << "the game did not end once the box was answered\n" << Output();
  EXPECT_EQ(*code, 0) << Output();
  EXPECT_FALSE(std::filesystem::exists(kSaves + "/profiles.dat"));
  EXPECT_NE(Log().find("(No space left on device)"), std::string::npos) << Log();
  EXPECT_NE(Log().find("The game ends with the progress not saved"), std::string::npos) << Log();
}

// The disk fills while a level is played and the level is won: the
// unattended run says that its result could not be saved and ends with 2,
// and the next start tells the player, once, that the last level was not
// saved.
TEST_F(SavedFiles, ALevelWonOnADiskThatFilledIsToldAtTheNextStart) {
  ASSERT_NO_FATAL_FAILURE(MountUserDisk(1024 * 1024));
  ASSERT_NO_FATAL_FAILURE(StartGame({"-autoplay", "-time_scale=100"}));
  ASSERT_NO_FATAL_FAILURE(WaitForLog("game_action_game_started", seconds(90)));
  FillUserDisk();
  const std::optional<int> code = game->wait_for_exit(seconds(300));
  ASSERT_TRUE(code) << "the run did not end\n" << Output();
  EXPECT_EQ(*code, 2) << Output();
  const std::string output = test_support::read_file(folder.file("output.txt"));
  EXPECT_NE(output.find("level complete"), std::string::npos) << output;
  EXPECT_NE(output.find("Automatic play: the result could not be saved in " + kSaves), std::string::npos) << output;
  EXPECT_TRUE(std::filesystem::exists(kSaves + "/profiles.dat.unsaved"));

  std::filesystem::remove(kUserDisk + "/filler");
  ASSERT_NO_FATAL_FAILURE(StartGame());
  ASSERT_NO_FATAL_FAILURE(WaitForPicture("saves_window", "last_level_unsaved_notice", kCard, seconds(60)));
  input.focus(input.window_of(game->pid()));
  input.press("Return");
  ASSERT_NO_FATAL_FAILURE(StopTheGame());
  EXPECT_FALSE(std::filesystem::exists(kSaves + "/profiles.dat.unsaved"));
}

// Started without HOME and the XDG folders, the game keeps the player's
// files in the account's home from the password database; an account whose
// home is missing plays on, is told that nothing will be saved, and nothing
// is made anywhere (never a folder at the root).
TEST_F(SavedFiles, WithoutHomeTheAccountsHomeIsUsedAndWithoutOneNothingIsSaved) {
  const passwd* account = ::getpwuid(::getuid());
  ASSERT_NE(account, nullptr);
  const std::string home = account->pw_dir;
  ASSERT_NE(home, "/");
  ASSERT_NO_FATAL_FAILURE(MountDisk(home, 1024 * 1024));
  ASSERT_NO_FATAL_FAILURE(StartGameWithoutHome());
  ASSERT_NO_FATAL_FAILURE(TypeTheNewPlayersName());
  ASSERT_NO_FATAL_FAILURE(WaitForPicture("screens_window", "main_menu", kMenuStillParts, seconds(20)));
  ASSERT_NO_FATAL_FAILURE(StopTheGame());
  corva::tidewell::core::link_save_types();
  EXPECT_TRUE(corva::tidewell::core::Profiles(home + "/.local/share/Corvalen07/Coralvane/corvalen07/saves/profiles.dat")
                  .contains(kPlayer));

  // The same account with a home that is not there.
  std::string accounts = test_support::read_file("/etc/passwd");
  const std::string entry = std::string(account->pw_name) + ":";
  const std::size_t line = accounts.rfind(entry, 0) == 0 ? 0 : accounts.find("\n" + entry) + 1;
  const std::size_t home_at = accounts.find(":" + home + ":", line);
  ASSERT_NE(home_at, std::string::npos) << "no home in the account's line";
  accounts.replace(home_at + 1, home.size(), "/nonexistent-coralvane-home");
  test_support::write_file(folder.file("passwd"), accounts);
  ASSERT_EQ(::mount(folder.file("passwd").c_str(), "/etc/passwd", nullptr, MS_BIND, nullptr), 0);
  mounts.push_back("/etc/passwd");
  ASSERT_NO_FATAL_FAILURE(StartGameWithoutHome());
  ASSERT_NO_FATAL_FAILURE(AnswerTheNoticeAndNameThePlayer("nowhere_to_save_notice"));
  ASSERT_NO_FATAL_FAILURE(StopTheGame());
  EXPECT_NE(Log().find("System's user path: \n"), std::string::npos) << Log();
  EXPECT_FALSE(std::filesystem::exists("/Corvalen07"));
  EXPECT_FALSE(std::filesystem::exists("/nonexistent-coralvane-home"));
}

// A read-only data folder holding a saved player: the player is logged in
// as before, told that the progress cannot be saved, and can start a level;
// the saved files are left exactly as they were.
TEST_F(SavedFiles, AReadOnlyDataFolderKeepsTheSavedPlayerAndTheGamePlays) {
  ASSERT_NO_FATAL_FAILURE(MountUserDisk(1024 * 1024));
  corva::tidewell::core::link_save_types();
  {
    corva::tidewell::core::Profiles profiles(kSaves + "/profiles.dat");
    profiles.add(std::make_shared<corva::tidewell::core::Profile>(kPlayer));
  }
  test_support::write_file(kSaves + "/last_logged_profile.dat", last_logged_record(kPlayer));
  const std::string saved = test_support::read_file(kSaves + "/profiles.dat");
  ASSERT_FALSE(saved.empty());
  ASSERT_NO_FATAL_FAILURE(MakeUserDataReadOnly());

  ASSERT_NO_FATAL_FAILURE(StartGame());
  ASSERT_NO_FATAL_FAILURE(AnswerTheNoticeOverTheMenu("save_failed_notice"));
  input.click(input.window_of(game->pid()), kPlay.x, kPlay.y);
  const Clock::time_point deadline = Clock::now() + seconds(30);
  while (Log().find("game_action_game_started") == std::string::npos && Clock::now() < deadline &&
         !game->has_ended())
    std::this_thread::sleep_for(milliseconds(200));
  EXPECT_NE(Log().find("game_action_game_started"), std::string::npos) << "no level started\n" << Output();
  ASSERT_NO_FATAL_FAILURE(StopTheGame());
  EXPECT_EQ(test_support::read_file(kSaves + "/profiles.dat"), saved);
  EXPECT_EQ(test_support::read_file(kSaves + "/last_logged_profile.dat"), last_logged_record(kPlayer));
  EXPECT_NE(Log().find("(Read-only file system)"), std::string::npos) << Log();
}

// Damaged saved players: the player is told that they could not be read and
// under which name the file was kept; an older damaged file keeps its name.
TEST_F(SavedFiles, DamagedSavedPlayersAreToldAndKeptUnderANameOfTheirOwn) {
  ASSERT_NO_FATAL_FAILURE(MountUserDisk(1024 * 1024));
  const std::string older = "damaged some day before", damaged = "\x13\x37 not a players file at all";
  test_support::write_file(kSaves + "/profiles.dat.bad", older);
  test_support::write_file(kSaves + "/profiles.dat", damaged);

  ASSERT_NO_FATAL_FAILURE(StartGame());
  ASSERT_NO_FATAL_FAILURE(WaitForLog("The player is told root/players-kept-aside\n", seconds(60)));
  ASSERT_NO_FATAL_FAILURE(AnswerTheNoticeAndNameThePlayer("players_kept_aside_notice"));
  ASSERT_NO_FATAL_FAILURE(StopTheGame());
  EXPECT_EQ(test_support::read_file(kSaves + "/profiles.dat.bad"), older);
  EXPECT_EQ(test_support::read_file(kSaves + "/profiles.dat.bad-2"), damaged);
  corva::tidewell::core::link_save_types();
  EXPECT_TRUE(corva::tidewell::core::Profiles(kSaves + "/profiles.dat").contains(kPlayer));
}

namespace {

// The players file as the real game saved it: Marina, then Coral, who was
// logged in last (the players file's fuzz harness starts from it too).
std::string two_players_file() {
  return test_support::read_file(CORAL_SOURCE_DIR "/tests/fuzz/corpus/profiles/two-players.dat");
}

// The players file as the real game saved it: Marina, Coral and Pearl
// (Pearl's progress a copy of Coral's), Coral logged in last.
std::string three_players_file() {
  return test_support::read_file(CORAL_SOURCE_DIR "/tests/fuzz/corpus/profiles/three-players.dat");
}

// The players count at the head of the file (after the stream's header and
// the file version) set to `count`.
std::string with_count(std::string bytes, std::uint32_t count) {
  for (int index = 0; index < 4; ++index) bytes.at(25 + index) = static_cast<char>(count >> (8 * index) & 0xFF);
  return bytes;
}

std::string cut_to(const std::string& bytes, double share) {
  return bytes.substr(0, static_cast<std::size_t>(static_cast<double>(bytes.size()) * share));
}

// The byte `offset` bytes after the n-th occurrence of `part` set to `value`.
std::string changed(std::string bytes, const std::string& part, int n, std::ptrdiff_t offset, char value) {
  std::size_t at = bytes.find(part);
  while (--n > 0) at = bytes.find(part, at + 1);
  bytes.at(static_cast<std::size_t>(static_cast<std::ptrdiff_t>(at) + offset)) = value;
  return bytes;
}

std::vector<std::string> names_in(const std::string& path) {
  corva::tidewell::core::link_save_types();
  const corva::tidewell::core::Profiles profiles(path);
  std::vector<std::string> names;
  for (std::size_t index = 0; index < profiles.size(); ++index) names.push_back(profiles.profile_at(index)->name());
  return names;
}

}  // namespace

// A damaged players file, cut short, with one byte changed, with a count
// that does not tell how many players follow (a byte changed in it, or put
// into the header before it) or with a record naming a building the game
// does not know: the game never ends, the player is told how many players
// could be read together with the screen that comes up (the player list, the
// main menu, the new player's card), the damaged file is kept aside as it
// was, and every player that could be read plays on and is saved again.
TEST_F(SavedFiles, ADamagedPlayersFileIsToldWithTheScreenThatComesUpAndKeepsEveryReadablePlayer) {
  ASSERT_NO_FATAL_FAILURE(MountUserDisk(1024 * 1024));
  const std::string two = two_players_file(), three = three_players_file();
  ASSERT_FALSE(two.empty());
  ASSERT_FALSE(three.empty());
  const std::vector<std::string> all_three{"Marina", "Coral", "Pearl"};
  const std::string campaign = "class corva::tidewell::core::CampaignPlayer";
  const std::size_t class_letter = std::string("class corva::tidewell::core::").size();
  const std::string partly = "root/players-partly-kept-aside";
  const struct {
    const char* what;
    std::string bytes;
    std::string told;  // the notice's question, empty when nothing was lost
    std::vector<std::string> kept;
    const char* golden;  // the notice over the screen that comes up, where compared
  } cases[] = {
      {"cut to 70 %: Coral is lost, Marina chosen from the list", cut_to(two, 0.7), partly, {"Marina"},
       "players_partly_read_over_the_player_list"},
      {"cut to 30 %: nobody is left, a new player is asked for", cut_to(two, 0.3), "root/players-kept-aside", {},
       nullptr},
      {"Marina's campaign key: Coral, logged in last, plays on", changed(two, campaign, 1, class_letter, 'D'), partly,
       {"Coral"}, "players_partly_read_over_the_menu"},
      {"Marina's name length, before her record names the classes", changed(two, "Marina", 1, -4, 0x7F), partly,
       {"Coral"}, nullptr},
      {"a level state of Coral's campaign", changed(two, "driftwood-cove-level-01", 2, 23, 9), partly, {"Marina"},
       nullptr},
      {"the campaign class's name in Marina's tag: nothing is lost", changed(two, campaign, 2, class_letter, 'D'), "",
       {"Marina", "Coral"}, nullptr},
      {"three players counted as two", with_count(three, 2), partly, all_three, "players_count_lowered_over_the_menu"},
      {"three players counted as four", with_count(three, 4), partly, all_three, nullptr},
      {"three players counted as none", with_count(three, 0), partly, all_three, nullptr},
      {"a byte put into the header: no record can be read", std::string(three).insert(25, 1, '\0'),
       "root/players-kept-aside", {}, nullptr},
      {"a building of Marina's, \"float-shack\" as \"flo;t-shack\"", changed(three, "float-shack", 1, 3, ';'), partly,
       all_three, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove_all(kSaves);
    test_support::write_file(kSaves + "/profiles.dat", c.bytes);
    test_support::write_file(kSaves + "/last_logged_profile.dat", last_logged_record("Coral"));
    std::filesystem::remove(program_folder + "/coralvane.log");
    ASSERT_NO_FATAL_FAILURE(StartGame());
    if (c.told.empty()) {
      // The menu answers the player's plate with the list of every player read.
      ASSERT_NO_FATAL_FAILURE(ClickUntilPicture(kPlayerPlate, "player_list_of_both_players", seconds(60)));
    } else {
      ASSERT_NO_FATAL_FAILURE(WaitForLog("The player is told " + c.told + "\n", seconds(60)));
      if (c.golden) {
        ASSERT_NO_FATAL_FAILURE(WaitForPicture("saves_window", c.golden, kMenuStillParts, seconds(30)));
      }
      input.focus(input.window_of(game->pid()));
      input.press("Return");
      if (c.golden == cases[0].golden) {
        ASSERT_NO_FATAL_FAILURE(
            WaitForPicture("saves_window", "player_list_of_the_players_read", kMenuStillParts, seconds(20)));
      }
    }
    ASSERT_NO_FATAL_FAILURE(StopTheGame());
    const std::string log = Log();
    EXPECT_EQ(log.find("The game ends after an error"), std::string::npos) << log;
    if (c.told.empty()) {
      EXPECT_EQ(log.find("The player is told"), std::string::npos) << log;
      EXPECT_FALSE(std::filesystem::exists(kSaves + "/profiles.dat.bad"));
    } else {
      EXPECT_EQ(test_support::read_file(kSaves + "/profiles.dat.bad"), c.bytes);
    }
    EXPECT_EQ(names_in(kSaves + "/profiles.dat"), c.kept);
  }
}

// A damaged players file in a run nobody attends (the automatic player's):
// the notice waits for nobody, its words are on the run's output and in the
// log, the player the list chooses (the only one read) plays, and the run
// ends with the level's result.
TEST_F(SavedFiles, ADamagedPlayersFileInAnUnattendedRunIsWrittenOutAndThePlayGoesOn) {
  ASSERT_NO_FATAL_FAILURE(MountUserDisk(1024 * 1024));
  test_support::write_file(kSaves + "/profiles.dat", cut_to(two_players_file(), 0.7));
  ASSERT_NO_FATAL_FAILURE(StartGame({"-autoplay", "-time_scale=100"}));
  const std::optional<int> code = game->wait_for_exit(seconds(300));
  ASSERT_TRUE(code) << "the run did not end\n" << Output() << Log();
  EXPECT_EQ(*code, 0) << Output();
  const std::string told = "The file of saved players was damaged. Players that could be read from it: 1. The "
                           "damaged file was kept as " + kSaves + "/profiles.dat.bad.\n";
  EXPECT_NE(Output().find(told), std::string::npos) << Output();
  EXPECT_NE(Log().find(told), std::string::npos) << Log();
  EXPECT_NE(Output().find(": level complete,"), std::string::npos) << Output();
  EXPECT_EQ(names_in(kSaves + "/profiles.dat"), std::vector<std::string>{"Marina"});
}

// An error that ends the game (here the settings file missing, before the
// window exists) shows a box that fits the screen, in the player's words
// first, with the detail and the log file's path below and no path of the
// build machine's sources; a stop signal closes it, and the game ends with
// the failure's code.
TEST_F(SavedFiles, TheErrorBoxFitsTheScreenSpeaksToThePlayerAndClosesOnAStopSignal) {
  ASSERT_NO_FATAL_FAILURE(MountUserDisk(1024 * 1024));
  // A long folder name makes the log's path longer than any screen is wide.
  const std::string long_folder = folder.file(std::string(150, 'c'));
  std::filesystem::rename(program_folder, long_folder);
  program_folder = long_folder;
  std::filesystem::remove(program_folder + "/app.xml");
  ASSERT_NO_FATAL_FAILURE(StartGame());

  std::optional<ScreenRect> box;
  const Clock::time_point deadline = Clock::now() + seconds(30);
  while (!(box = mapped_window_titled("Coralvane")) && Clock::now() < deadline && !game->has_ended())
    std::this_thread::sleep_for(milliseconds(200));
  ASSERT_TRUE(box) << "no error box\n" << Output() << Log();
  const std::optional<ScreenRect> screen = screen_rect();
  ASSERT_TRUE(screen);
  EXPECT_GE(box->x, 0);
  EXPECT_GE(box->y, 0);
  EXPECT_LE(box->x + box->width, screen->width);
  EXPECT_LE(box->y + box->height, screen->height);

  // The log keeps the box's text, a line of it to a line of the record.
  const std::string log = Log();
  const std::string box_says = log.substr(std::min(log.find("The error box says:"), log.size()));
  std::size_t at = 0;
  for (const std::string& line : {"The error box says:"s,
                                  "The game's files are missing: app.xml. Please reinstall the game."s,
                                  "Details (std::runtime_error):"s, "Cannot load app.xml"s,
                                  "The log file: " + program_folder + "/coralvane.log"}) {
    at = box_says.find(line, at);
    ASSERT_NE(at, std::string::npos) << "the box does not say, in this order: " << line << "\n" << log;
  }
  // A source file's path, not a folder whose name merely begins the same way.
  EXPECT_EQ(log.find(CORAL_SOURCE_DIR "/"), std::string::npos) << "a path of the build machine's sources\n" << log;

  ::kill(game->pid(), SIGTERM);
  const std::optional<int> code = game->wait_for_exit(seconds(20));
  ASSERT_TRUE(code) << "the box did not close on a stop signal\n" << Output();
  EXPECT_EQ(*code, 255);
  EXPECT_FALSE(mapped_window_titled("Coralvane")) << "the box is still shown";
}

}  // namespace
