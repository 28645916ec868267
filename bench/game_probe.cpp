// The child process of the start-up and idle benchmarks (game_probe_runner.hpp
// starts it in a copy of the program folder, the current folder). One process
// holds one game, so every measured run is a process of its own:
//   game_probe start                  starts the game as the program does and
//                                     ends the process at the first frame drawn
//                                     with the main menu on the screen stack;
//   game_probe idle SECONDS REPORT    starts the game, gives the first player a
//                                     name when the new-player card asks for
//                                     one, lets the main menu settle, then idles
//                                     for SECONDS and writes the processor and
//                                     wall seconds of that idling to REPORT;
//   game_probe files                  the start's file work alone: mounts the
//                                     same archives, reads every entry and
//                                     decodes every picture among them.
// With --software-display first, the game starts as for a player who turned
// the 3-D acceleration off (a new player gets it on).
// Each ends with probe_succeeded; any other status means the run failed.
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <string>
#include <vector>

#include "corva/kite/ConfigDocument.hpp"
#include "engine/ImageLib.hpp"
#include "engine/PakInterface.hpp"
#include "game_probe_status.hpp"
#include "gui/screens/MainMenuScreen.hpp"
#include "gui/screens/NewPlayerScreen.hpp"
#include "gui/screens/ScreenSystem.hpp"
#include "main/GameApp.hpp"
#include "main/game_main.hpp"
#include "platform/file_system.hpp"
#include "platform/find_files.hpp"
#include "platform/window.hpp"
#include "platform/window_messages.hpp"

namespace {

using Clock = std::chrono::steady_clock;
using corva::tidewell::gui::MainMenuScreen;
using corva::tidewell::gui::NewPlayerScreen;

// Transitions end (fades, the card closing) before idling is measured.
constexpr auto settle_time = std::chrono::seconds(2);
// A run that has not ended this long after its start (plus its idling) failed.
constexpr auto deadline = std::chrono::seconds(90);

// The processor time of the whole process, every thread included.
double processor_seconds() { return static_cast<double>(std::clock()) / CLOCKS_PER_SEC; }

// The game as the program runs it, watched from its own loop. The
// single-instance check still runs, but its answer (leave when another game
// runs) is ignored: the benchmarks run beside the tests and other games.
class ProbeApp : public corva::tidewell::GameApp {
 public:
  // idle_time zero: the process ends at the first main-menu frame.
  ProbeApp(Clock::duration idle_time, std::string report) : idle_time_(idle_time), report_(std::move(report)) {
    singleInstance = false;
  }

  void ReadCommandLine() override {}  // the probe's own arguments are not the game's

  bool DrawDirtyStuff() override {
    const bool drawn = GameApp::DrawDirtyStuff();
    if (drawn && idle_time_ == Clock::duration::zero() && stacked<MainMenuScreen>()) std::_Exit(probe_succeeded);
    return drawn;
  }

  bool UpdateApp() override {
    const bool result = GameApp::UpdateApp();
    if (Clock::now() - started_ > deadline + idle_time_) std::_Exit(probe_failed);
    if (idle_time_ != Clock::duration::zero()) follow_idling();
    return result;
  }

 private:
  template <class Screen>
  bool stacked() const {
    for (corva::screens::Screen* screen : game_screen_system()->stack())
      if (dynamic_cast<Screen*>(screen) != nullptr) return true;
    return false;
  }

  template <class Screen>
  bool on_top() const {
    return dynamic_cast<Screen*>(game_screen_system()->top_screen()) != nullptr;
  }

  void name_first_player() {
    for (const wchar_t c : std::wstring(L"Bench"))
      platform::send_message(mainWindow, platform::WM_CHAR, static_cast<std::uintptr_t>(c), 1);
    platform::send_message(mainWindow, platform::WM_KEYDOWN, platform::VK_RETURN, 1);
    platform::send_message(mainWindow, platform::WM_KEYUP, platform::VK_RETURN,
                           static_cast<std::intptr_t>(0xC0000001u));
    player_named_ = true;
  }

  // Names the first player, waits for the main menu alone to settle, then
  // measures idling.
  void follow_idling() {
    const Clock::time_point now = Clock::now();
    if (idle_start_ == Clock::time_point{}) {
      if (on_top<NewPlayerScreen>() && !player_named_) name_first_player();
      if (!on_top<MainMenuScreen>()) return;
      if (menu_alone_since_ == Clock::time_point{}) menu_alone_since_ = now;
      if (now - menu_alone_since_ < settle_time) return;
      idle_start_ = now;
      idle_processor_start_ = processor_seconds();
      return;
    }
    if (now - idle_start_ < idle_time_) return;
    std::ofstream report(report_);
    report << processor_seconds() - idle_processor_start_ << ' '
           << std::chrono::duration<double>(now - idle_start_).count() << '\n';
    report.close();
    std::_Exit(report ? probe_succeeded : probe_failed);
  }

  const Clock::time_point started_ = Clock::now();
  Clock::duration idle_time_;
  std::string report_;
  bool player_named_ = false;
  Clock::time_point menu_alone_since_;
  Clock::time_point idle_start_;
  double idle_processor_start_ = 0;
};

// The program's steps up to its loop, from its folder (the current one).
int run_game(bool software_display, Clock::duration idle_time, const std::string& report) {
  corva::tidewell::mount_archives();
  ProbeApp app(idle_time, report);
  if (software_display) {
    // As the options screen leaves it: the user's document, read first, says no.
    app.load_config_documents();
    corva::kite::user_config().set<bool>("screen/@acceleration_3d", false);
  }
  app.Init();
  app.Start();
  return probe_failed;  // the game ended before the probe ended it
}

// The extensions the picture loader decodes.
bool is_picture(std::string name) {
  for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  const std::string::size_type dot = name.rfind('.');
  if (dot == std::string::npos) return false;
  const std::string extension = name.substr(dot);
  for (const char* picture : {".tga", ".jpg", ".gif", ".png", ".j2k", ".jp2"})
    if (extension == picture) return true;
  return false;
}

// Every archive entry below the folder ("" for the root), by path.
void collect_entries(const std::string& folder, std::vector<std::string>& entries) {
  Kite::PakInterface& pak = *Kite::gPakInterface;
  platform::FindData data;
  const std::string pattern = folder.empty() ? "*" : folder + "\\*";
  Kite::PakFindData* find = pak.FindFirst(pattern.c_str(), &data);
  for (bool found = find != nullptr; found; found = pak.FindNext(find, &data)) {
    const std::string name = data.name;
    if (name == "." || name == "..") continue;
    const std::string path = folder.empty() ? name : folder + "\\" + name;
    if ((data.attributes & platform::file_attribute_directory) != 0) {
      collect_entries(path, entries);
    } else if (pak.IsInPak(path.c_str())) {
      entries.push_back(path);
    }
  }
  if (find != nullptr) pak.FindClose(find);
}

bool read_entry(const std::string& path) {
  Kite::PakInterface& pak = *Kite::gPakInterface;
  Kite::PakFileHandle* file = pak.FOpen(path.c_str(), "rb");
  if (file == nullptr) return false;
  std::vector<char> buffer(64 << 10);
  while (pak.FRead(buffer.data(), 1, static_cast<int>(buffer.size()), file) > 0) {
  }
  pak.FClose(file);
  return true;
}

// Each entry is read once: a picture by its decoder, any other file whole.
int read_content() {
  corva::tidewell::mount_archives();
  std::vector<std::string> entries;
  collect_entries("", entries);
  if (entries.empty()) return probe_failed;
  for (const std::string& entry : entries) {
    const bool read = is_picture(entry) ? ImageLib::LoadImageByName(entry, false) != nullptr : read_entry(entry);
    if (!read) {
      std::fprintf(stderr, "game_probe: cannot read %s\n", entry.c_str());
      return probe_failed;
    }
  }
  std::_Exit(probe_succeeded);  // as the game's run ends, without tearing down
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> arguments(argv + 1, argv + argc);
  const bool software_display = !arguments.empty() && arguments[0] == "--software-display";
  if (software_display) arguments.erase(arguments.begin());
  if (arguments.size() == 1 && arguments[0] == "start") return run_game(software_display, Clock::duration::zero(), {});
  if (arguments.size() == 3 && arguments[0] == "idle") {
    const auto idle_time = std::chrono::duration<double>(std::strtod(arguments[1].c_str(), nullptr));
    if (idle_time.count() > 0)
      return run_game(software_display, std::chrono::duration_cast<Clock::duration>(idle_time), arguments[2]);
  }
  if (arguments.size() == 1 && arguments[0] == "files") return read_content();
  std::fprintf(stderr, "usage: game_probe [--software-display] start | idle SECONDS REPORT | files\n");
  return probe_failed;
}
