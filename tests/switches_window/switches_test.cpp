// What the real program's switches promise, the built program folder copied
// and run under the virtual X server: the automatic player's exit status
// says the level's result, and a switch the program does not take (or a
// value out of its range) is told on standard error and in the log, and in
// the error box only where a person may answer it; an unattended start ends
// at once with the refusal's own status, and so does any other error that
// ends it (damaged files, no display, a missing demo, a crash). F9 without
// the property-window library changes nothing.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "corva/kite/ConfigDocument.hpp"
#include "saves_window/x_windows.hpp"
#include "screens_window/game_process.hpp"
#include "screens_window/x_input.hpp"
#include "support/TempFolder.hpp"

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;
using std::chrono::seconds;

// The statuses of a start ended by a refused switch, by an error in the
// game's files, by a demo to play that is not there, and without a display.
constexpr int kRefusedSwitch = 64;
constexpr int kFilesError = 255;
constexpr int kDemoNotFound = 66;
constexpr int kNoDisplay = 69;
constexpr const char* kBoxCaption = "FATAL ERROR";

class Switches : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!input.connected()) GTEST_SKIP() << "no X server: run under xvfb-run";
    // Another game of the tests may hold the single-instance socket.
    if (!enter_own_network_namespace()) GTEST_SKIP() << "no network namespace of its own can be made here";
    test_support::copy_program_folder(CORAL_GAME_DIR, folder.file("game"));
  }

  // The program as a script starts it, on the virtual X server unless the
  // video driver is named (none: no display at all, as on a machine without
  // a desktop); the user's folders in the test's folder.
  void Start(const std::vector<std::string>& arguments, const std::string& video_driver = "x11") {
    std::map<std::string, std::string> variables = {
        {"SDL_AUDIODRIVER", "dummy"},           {"HOME", folder.file("home")},
        {"XDG_CONFIG_HOME", folder.file("config")}, {"XDG_DATA_HOME", folder.file("data")},
        {"XDG_CACHE_HOME", folder.file("cache")}};
    std::vector<std::string> removed;
    if (video_driver.empty())
      removed = {"SDL_VIDEODRIVER", "DISPLAY", "WAYLAND_DISPLAY"};
    else
      variables["SDL_VIDEODRIVER"] = video_driver;
    game = std::make_unique<ChildProcess>(folder.file("game/coralvane"), variables, folder.file("output.txt"),
                                          arguments, removed, folder.file("errors.txt"));
    ASSERT_TRUE(game->started());
  }
  // The user's data folder, where demos are recorded.
  std::string DataFolder() const { return folder.file("data") + "/Corvalen07/Coralvane"; }

  // The shipped configuration with one attribute's value replaced.
  void Configure(const std::string& attribute, const std::string& value) {
    const std::string path = folder.file("game/config/Coralvane.cfg.xml");
    std::string text = test_support::read_file(path);
    const std::string key = " " + attribute + "=\"";
    const std::size_t at = text.find(key);
    ASSERT_NE(at, std::string::npos) << attribute;
    const std::size_t begin = at + key.size();
    text.replace(begin, text.find('"', begin) - begin, value);
    test_support::write_file(path, text);
  }

  std::string Output() const { return test_support::read_file(folder.file("output.txt")); }
  std::string Errors() const { return test_support::read_file(folder.file("errors.txt")); }
  std::string Log() const { return test_support::read_file(folder.file("game/coralvane.log")); }
  std::string Everything() const {
    return "standard output:\n" + Output() + "\nstandard error:\n" + Errors() + "\nlog:\n" + Log();
  }

  test_support::TempFolder folder;
  XInput input;
  std::unique_ptr<ChildProcess> game;
};

// The first level played fast: complete on the shipped game (0); failed
// when the configuration leaves the level a hundredth of its time (1).
TEST_F(Switches, TheAutomaticPlayersStatusSaysTheLevelsResult) {
  ASSERT_NO_FATAL_FAILURE(Start({"-autoplay", "-time_scale=100"}));
  std::optional<int> code = game->wait_for_exit(seconds(300));
  ASSERT_TRUE(code) << "the run did not end\n" << Everything();
  EXPECT_EQ(*code, 0) << Everything();
  EXPECT_NE(Output().find(": level complete,"), std::string::npos) << Everything();

  // A new player again, on the shipped first level.
  std::filesystem::remove_all(folder.file("data"));
  ASSERT_NO_FATAL_FAILURE(Configure("level_time_k", "-0.99"));
  ASSERT_NO_FATAL_FAILURE(Start({"-autoplay", "-time_scale=100"}));
  code = game->wait_for_exit(seconds(300));
  ASSERT_TRUE(code) << "the run did not end\n" << Everything();
  EXPECT_EQ(*code, 1) << Everything();
  EXPECT_NE(Output().find(": level failed,"), std::string::npos) << Everything();
}

// Nobody answers an unattended run: the automatic player's (whichever the
// order of its switch), or one without a display for a box. It ends within
// seconds, having shown no window, with the refusal on standard error and
// in the log.
TEST_F(Switches, AnUnattendedStartEndsAtOnceOnARefusedSwitch) {
  const struct {
    std::vector<std::string> arguments;
    const char* video_driver;
    const char* told;
  } cases[] = {
      {{"-foo", "-autoplay"}, "x11", "Invalid command line parameter: -foo"},
      {{"-autoplay", "-time_scale=101"},
       "x11",
       "Invalid command line parameter: -time_scale=101 (a number from 1 to 100)"},
      {{"-autoplay=sometimes"},
       "x11",
       "Invalid command line parameter: -autoplay=sometimes (no value, campaign or loop)"},
      {{"-time_scale=0"}, "dummy", "Invalid command line parameter: -time_scale=0 (a number from 1 to 100)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.told);
    ASSERT_NO_FATAL_FAILURE(Start(c.arguments, c.video_driver));
    const std::optional<int> code = game->wait_for_exit(seconds(30));
    ASSERT_TRUE(code) << "the start waited\n" << Everything();
    EXPECT_EQ(*code, kRefusedSwitch) << Everything();
    EXPECT_EQ(Errors(), std::string(c.told) + "\n") << Everything();
    EXPECT_NE(Log().find(c.told), std::string::npos) << Everything();
    EXPECT_EQ(input.window_of(game->pid()), 0u);
  }
}

// Any other error that ends an unattended start waits for nobody either:
// the automatic player's start on the virtual display with a damaged
// archive, a start without a display, a demo to play that is not there (by
// its name, or by a number past the demos kept). Each ends within seconds
// with its own status, having shown no window and no box, with words that
// say what is wrong and what to do on standard error and in the log.
TEST_F(Switches, AnErrorThatEndsAnUnattendedStartIsWrittenOutAndWaitsForNobody) {
  const std::string archive = folder.file("game/packages/xml.pak");
  const struct {
    const char* what;
    std::vector<std::string> arguments;
    const char* video_driver;
    int status;
    std::vector<std::string> told;
  } cases[] = {
      {"an archive cut short",
       {"-autoplay"},
       "x11",
       kFilesError,
       {"The game's files are damaged: packages/xml.pak. Please reinstall the game.",
        "The log file: " + folder.file("game/coralvane.log")}},
      {"no display",
       {"-autoplay"},
       "",
       kNoDisplay,
       {"Coralvane needs a display to show its window: no display is named (DISPLAY and WAYLAND_DISPLAY are not "
        "set).",
        "start it under a virtual X server: xvfb-run -a ./coralvane -autoplay"}},
      {"a demo file that is not there",
       {"-play", "-demofile=nothere.dmo"},
       "dummy",
       kDemoNotFound,
       {"Demo file not found: " + DataFolder() + "/nothere.dmo\n"}},
      {"a numbered demo past those kept",
       {"-playnum=5"},
       "dummy",
       kDemoNotFound,
       {"Demo file not found: -playnum=5 asks for more than the 2 numbered demos kept in " + DataFolder() +
        "/ (kiteapp3.dmo to kiteapp4.dmo); -playnum=1 plays the newest."}},
  };
  const std::uintmax_t archive_size = std::filesystem::file_size(archive);
  for (const char* demo : {"kiteapp3.dmo", "kiteapp4.dmo"}) test_support::write_file(DataFolder() + "/" + demo, "");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::copy_file(std::string(CORAL_GAME_DIR) + "/packages/xml.pak", archive,
                               std::filesystem::copy_options::overwrite_existing);
    if (c.status == kFilesError) std::filesystem::resize_file(archive, archive_size * 45 / 100);
    std::filesystem::remove(folder.file("game/coralvane.log"));
    ASSERT_NO_FATAL_FAILURE(Start(c.arguments, c.video_driver));
    const std::optional<int> code = game->wait_for_exit(seconds(30));
    ASSERT_TRUE(code) << "the start waited\n" << Everything();
    EXPECT_EQ(*code, c.status) << Everything();
    for (const std::string& words : c.told) {
      EXPECT_NE(Errors().find(words), std::string::npos) << words << "\n" << Everything();
      EXPECT_NE(Log().find(words.substr(0, words.find('\n'))), std::string::npos) << words << "\n" << Everything();
    }
    if (c.status == kDemoNotFound) {
      EXPECT_EQ(Errors().find('\\'), std::string::npos) << "a path with backslashes\n" << Everything();
    }
    EXPECT_FALSE(mapped_window_titled("Coralvane")) << "a box was shown";
    EXPECT_FALSE(mapped_window_titled(kBoxCaption)) << "a box was shown";
  }
}

// "-crash" faults at once, as the program's own fault would: the crash
// report and a dump go into the program folder, the report is on standard
// error, and in an unattended start no box waits for it.
TEST_F(Switches, TheCrashSwitchWritesTheCrashReportIntoTheProgramFolderAndWaitsForNobody) {
  ASSERT_NO_FATAL_FAILURE(Start({"-autoplay", "-crash"}));
  const Clock::time_point deadline = Clock::now() + seconds(30);
  while (!game->has_ended() && Clock::now() < deadline) std::this_thread::sleep_for(milliseconds(200));
  ASSERT_TRUE(game->has_ended()) << "the crash waited\n" << Everything();
  const std::string report = test_support::read_file(folder.file("game/crash.txt"));
  EXPECT_EQ(report.rfind("Exception: Access Violation (code 0xc0000005)", 0), 0u) << report;
  EXPECT_NE(Errors().find("Exception: Access Violation"), std::string::npos) << Everything();
  bool dump_written = false;
  for (const auto& entry : std::filesystem::directory_iterator(folder.file("game"))) {
    const std::string name = entry.path().filename().string();
    dump_written |= name.rfind("coralvane-", 0) == 0 && entry.path().extension() == ".dmp";
  }
  EXPECT_TRUE(dump_written) << "no coralvane-VERSION.dmp in the program folder";
}

// A player's start from a desktop: the box names the switch and its range
// and waits for the answer; standard error and the log have it already.
TEST_F(Switches, APlayersStartShowsTheRefusalInABoxAndWaits) {
  ASSERT_NO_FATAL_FAILURE(Start({"-time_scale=101"}));
  const std::string told = "Invalid command line parameter: -time_scale=101 (a number from 1 to 100)";
  const Clock::time_point deadline = Clock::now() + seconds(30);
  while (!mapped_window_titled(kBoxCaption) && Clock::now() < deadline && !game->has_ended())
    std::this_thread::sleep_for(milliseconds(200));
  ASSERT_TRUE(mapped_window_titled(kBoxCaption)) << "no box\n" << Everything();
  std::this_thread::sleep_for(seconds(2));
  EXPECT_FALSE(game->has_ended()) << "the box did not wait";
  EXPECT_EQ(Errors(), told + "\n") << Everything();
  EXPECT_NE(Log().find(told), std::string::npos) << Everything();

  input.focus(input.window_named(kBoxCaption));
  input.press("Return");
  const std::optional<int> code = game->wait_for_exit(seconds(20));
  ASSERT_TRUE(code) << "the answered box did not end the start\n" << Everything();
  EXPECT_EQ(*code, kRefusedSwitch) << Everything();
}

// F9 in a full-screen game without the property-window library (the
// shipped program has none): the window is not made again, and the game
// stores the player's full screen at its end.
TEST_F(Switches, F9WithoutThePropertyWindowLibraryKeepsTheFullScreen) {
  const std::string user_config = folder.file("data/Corvalen07/Coralvane/corvalen07/config/Coralvane_user.cfg.xml");
  test_support::write_file(user_config, "<root><screen full_screen=\"true\"/></root>");
  ASSERT_NO_FATAL_FAILURE(Start({}));
  const Clock::time_point deadline = Clock::now() + seconds(60);
  unsigned long window = 0;
  while ((window = input.window_of(game->pid())) == 0 && Clock::now() < deadline && !game->has_ended())
    std::this_thread::sleep_for(milliseconds(200));
  ASSERT_NE(window, 0u) << "the game shows no window\n" << Everything();
  // Past the start's own change of mode, which makes the window again.
  std::this_thread::sleep_for(seconds(5));
  window = input.window_of(game->pid());

  input.focus(window);
  input.press("F9");
  std::this_thread::sleep_for(seconds(3));
  EXPECT_EQ(input.window_of(game->pid()), window) << "the window was made again";
  input.request_close(window);
  const std::optional<int> code = game->wait_for_exit(seconds(30));
  ASSERT_TRUE(code) << "the game did not end on a close\n" << Everything();
  EXPECT_EQ(*code, 0) << Everything();
  corva::kite::ConfigDocument stored;
  ASSERT_TRUE(stored.load(user_config));
  EXPECT_TRUE(stored.get<bool>("screen/@full_screen", false));
}

}  // namespace
