// The child process of the start-up, idle, window and level-load benchmarks
// (game_probe_runner.hpp starts it in a copy of the program folder, the
// current folder). One process holds one game, so every measured run is a
// process of its own:
//   game_probe start [REPORT]         starts the game as the program does and
//                                     ends the process at the first frame drawn
//                                     with the main menu on the screen stack;
//                                     with REPORT, writes there what the start
//                                     opened and decoded, as "level" writes a
//                                     load's (its processor seconds, counted
//                                     from the process's start);
//   game_probe watch STATE SECONDS REPORT
//                                     starts the game on a window system (an X
//                                     display), raises and focuses its window,
//                                     names the first player when the
//                                     new-player card asks for one, brings the
//                                     game to STATE and lets it settle (its
//                                     screen on top for a while, the loads it
//                                     started in the background ended), then
//                                     for SECONDS keeps it there, focused (a
//                                     level played may end sooner: the stretch
//                                     then ends with it, if it lasted
//                                     shortest_played_stretch), and writes to
//                                     REPORT the processor and wall seconds of
//                                     that stretch, the frames
//                                     presented and the updates meanwhile, the
//                                     resident memory (VmRSS, kB) at its end,
//                                     and on a line of its own the present
//                                     path's reason (platform::present_choice).
//                                     STATE is one of
//                                       card      the first start's card that
//                                                 asks for a name, over the
//                                                 main menu, left untouched;
//                                       menu      the main menu with its first
//                                                 player named, left untouched;
//                                       paused    driftwood-cove's second level
//                                                 paused by its break menu
//                                                 (Escape);
//                                       autoplay  driftwood-cove's first level
//                                                 played by the game's automatic
//                                                 play (AutomaticPlayRun: the
//                                                 automatic player, the level's
//                                                 cards closed);
//                                       night     driftwood-cove's third level,
//                                                 the night search level, played
//                                                 by the same automatic play (its
//                                                 clicks on the finds, which the
//                                                 seller walks to with his torch;
//                                                 they end the level within some
//                                                 15 s of its start);
//                                     the levels are opened as "level" opens them;
//   game_probe level BEACH INDEX REPORT
//                                     starts the game, names the first player,
//                                     lets the main menu settle (its background
//                                     loads ended too), opens the beach's level
//                                     INDEX (the levels before it passed) and
//                                     starts it as the campaign map's Play
//                                     does, through a new game screen; at the
//                                     first frame drawn with the level started
//                                     it writes to REPORT the processor seconds
//                                     since the level was asked for, the frames
//                                     drawn meanwhile (the level's first
//                                     included), the counts of the songs and
//                                     pictures below and the game thread's
//                                     processor seconds drawing the frames of
//                                     the change of screens (the transition
//                                     played over the load) and the process's
//                                     minor page faults meanwhile (each a first
//                                     touch of fresh memory), then every file name the
//                                     archive layer was asked to open
//                                     meanwhile, one a line, the pictures
//                                     decoded meanwhile, and each song that
//                                     played meanwhile with the output frames
//                                     mixed of it;
//   game_probe read REPORT OUT        the file work alone of a start or a
//                                     level's load: mounts the same archives
//                                     and reads the songs opened before the
//                                     level was asked for, then reads once
//                                     each file REPORT names, decoding the
//                                     pictures the game decoded (any other
//                                     file read whole), decodes of each song
//                                     what the game played of it, and writes
//                                     its processor seconds, the number of
//                                     files, the song frames and the minor
//                                     page faults of that stretch to OUT
//                                     (mounting left out, as the level's load
//                                     does not mount).
// With --software-display first, the game starts as for a player who turned
// the 3-D acceleration off (a new player gets it on).
// Each ends with probe_succeeded; any other status means the run failed.
#include <strings.h>
#include <sys/resource.h>
#include <tremor/ivorbisfile.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/CampaignPlayer.hpp"
#include "core/LevelInfo.hpp"
#include "core/Profile.hpp"
#include "core/Session.hpp"
#include "corva/kite/ConfigDocument.hpp"
#include "corva/kite/screens/ChangeScreenEffect.hpp"
#include "engine/ImageLib.hpp"
#include "engine/PakInterface.hpp"
#include "engine/SoundManager.hpp"
#include "engine/pak_file.hpp"
#include "engine/pak_open_observer.hpp"
#include "engine/picture_decode_observer.hpp"
#include "game_probe_status.hpp"
#include "gui/characters/worker_threads.hpp"
#include "gui/screens/GameBreakScreen.hpp"
#include "gui/screens/GameScreen.hpp"
#include "gui/screens/LevelCompleteScreen.hpp"
#include "gui/screens/LevelFailedScreen.hpp"
#include "gui/screens/MainMenuScreen.hpp"
#include "gui/screens/NewPlayerScreen.hpp"
#include "gui/screens/ScreenSystem.hpp"
#include "gui/screens/SessionControllerBase.hpp"
#include "main/AutomaticPlayRun.hpp"
#include "main/GameApp.hpp"
#include "main/game_main.hpp"
#include "platform/audio_output.hpp"
#include "platform/direct_draw_screen.hpp"
#include "platform/process.hpp"
#include "platform/window.hpp"
#include "platform/window_messages.hpp"

namespace {

using Clock = std::chrono::steady_clock;
using corva::tidewell::AutomaticPlayRun;
using corva::tidewell::gui::GameBreakScreen;
using corva::tidewell::gui::GameScreen;
using corva::tidewell::gui::LevelCompleteScreen;
using corva::tidewell::gui::LevelFailedScreen;
using corva::tidewell::gui::MainMenuScreen;
using corva::tidewell::gui::NewPlayerScreen;

// Transitions end (fades, the card closing) before a state is measured.
constexpr auto settle_time = std::chrono::seconds(2);
// Escape is pressed this often until the break menu is on top (the first
// press may close the level's task card).
constexpr auto escape_interval = std::chrono::milliseconds(500);
// A level played by the automatic play may end before the stretch watched
// does (the night level's finds are all taken in seconds): the stretch ends
// with it if it lasted this long.
constexpr auto shortest_played_stretch = std::chrono::seconds(3);
// A run that has not ended this long after its start (plus its watching) failed.
constexpr auto deadline = std::chrono::seconds(90);

// The processor time of the whole process, every thread included.
double processor_seconds() { return static_cast<double>(std::clock()) / CLOCKS_PER_SEC; }

// The minor page faults of the whole process so far: on some virtual
// machines a first touch of fresh memory costs more than the work done in it,
// so the loads report how many they took.
long minor_page_faults() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_minflt;
}

// The process's resident memory in kB (VmRSS), 0 where it cannot be read.
long resident_kilobytes() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind("VmRSS:", 0) == 0) return std::strtol(line.c_str() + 6, nullptr, 10);
  return 0;
}

// The calling thread's own processor time.
double thread_processor_seconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

// The level a run opens.
struct LevelToLoad {
  std::string beach;
  unsigned index = 0;
};

// The states a "watch" run measures.
enum class Watched { name_card, main_menu, paused_level, played_level };

// What a run does once its game has started.
struct ProbeRun {
  enum class Goal {
    first_menu_frame,  // "start": ends at the first frame drawn with the main menu stacked
    level_load,        // "level": ends at the level's first frame, reporting its load
    watch,             // "watch": measures a settled state over a while
  };
  Goal goal = Goal::first_menu_frame;
  std::string report;  // "start" writes none when empty
  std::optional<LevelToLoad> level;
  Watched watched = Watched::main_menu;
  Clock::duration watch_time{};
};

// The frames the audio output mixes while it is attached: it adds nothing
// to them. Attached only where the game's own sound runs, so that it starts
// no output of its own.
class MixedFrames final : public platform::AudioSource {
 public:
  void mix(std::int32_t*, std::size_t frames) override { count_ += frames; }
  std::uint64_t count() const { return count_; }

 private:
  std::atomic<std::uint64_t> count_{0};
};

// The game's songs are Ogg Vorbis files, its sound effects wave files.
bool is_song(const std::string& name) {
  return name.size() >= 4 && strcasecmp(name.c_str() + name.size() - 4, ".ogg") == 0;
}

// The names the archive layer is asked to open, from the game's start on,
// with the output frames mixed so far at each, and the pictures decoded
// inside the window (of the files opened, those that were not only read);
// the background loaders open and decode files from their own threads.
class OpenedFiles {
 public:
  struct Opened {
    std::string name;
    std::uint64_t mixed_frames;
  };

  static void start() {
    Kite::SetPakOpenObserver(&note);
    ImageLib::SetPictureDecodeObserver(&note_decoded);
  }

  // What opens from now on is the window's.
  static void start_window() {
    const std::lock_guard lock(mutex);
    in_window = true;
    window_start = opened.size();
  }

  // From now on the mixed frames are counted.
  static void count_mixed_frames(const MixedFrames* mixed) {
    const std::lock_guard lock(mutex);
    frames = mixed;
  }

  static std::vector<Opened> stop() {
    Kite::SetPakOpenObserver(nullptr);
    ImageLib::SetPictureDecodeObserver(nullptr);
    const std::lock_guard lock(mutex);
    return opened;
  }
  static std::size_t window_start_index() { return window_start; }
  static std::vector<std::string> decoded_in_window() {
    const std::lock_guard lock(mutex);
    return decoded;
  }

 private:
  static void note(const char* name) {
    const std::lock_guard lock(mutex);
    opened.push_back({name, frames != nullptr ? frames->count() : 0});
  }
  static void note_decoded(const char* name) {
    const std::lock_guard lock(mutex);
    if (in_window) decoded.emplace_back(name);
  }
  inline static std::mutex mutex;
  inline static std::vector<Opened> opened;
  inline static std::vector<std::string> decoded;
  inline static bool in_window = false;
  inline static std::size_t window_start = 0;
  inline static const MixedFrames* frames = nullptr;
};

// A song and the output frames mixed of it while the level loaded.
struct PlayedSong {
  std::string name;
  std::uint64_t frames = 0;
};

// A song plays from its latest opening on, and one opened before the window
// plays through it (the main menu's; the level's ambient one opens inside):
// of each, the frames mixed inside the window since its opening. Without a
// counter (no sound) nothing was decoded.
std::vector<PlayedSong> songs_played(const std::vector<OpenedFiles::Opened>& opened, const MixedFrames* mixed) {
  if (mixed == nullptr) return {};
  std::map<std::string, PlayedSong> by_key;
  std::string key;
  for (const OpenedFiles::Opened& file : opened)
    if (is_song(file.name) && Kite::MakePakKey(file.name.c_str(), &key))
      by_key[key] = {file.name, mixed->count() - file.mixed_frames};
  std::vector<PlayedSong> songs;
  for (const auto& [ignored, song] : by_key) songs.push_back(song);
  return songs;
}

// The game as the program runs it, watched from its own loop. The
// single-instance check still runs, but its answer (leave when another game
// runs) is ignored: the benchmarks run beside the tests and other games.
class ProbeApp : public corva::tidewell::GameApp {
 public:
  explicit ProbeApp(ProbeRun run) : run_(std::move(run)) { singleInstance = false; }

  void ReadCommandLine() override {}  // the probe's own arguments are not the game's

  bool DrawDirtyStuff() override {
    const bool transition = level_asked_ && change_of_screens_running();
    const double before = transition ? thread_processor_seconds() : 0;
    const bool drawn = GameApp::DrawDirtyStuff();
    if (transition) transition_drawing_seconds_ += thread_processor_seconds() - before;
    if (drawn && level_asked_) ++frames_while_loading_;
    if (drawn && run_.goal == ProbeRun::Goal::first_menu_frame && stacked<MainMenuScreen>()) end_start();
    if (drawn && run_.goal == ProbeRun::Goal::level_load && level_asked_ && level_started())
      report_files(processor_seconds() - level_processor_start_, minor_page_faults() - level_page_faults_start_);
    return drawn;
  }

  bool UpdateApp() override {
    const bool result = GameApp::UpdateApp();
    if (Clock::now() - started_ > deadline + run_.watch_time) std::_Exit(probe_failed);
    if (run_.goal == ProbeRun::Goal::first_menu_frame && !counted_from_start_) count_from_start();
    if (run_.goal == ProbeRun::Goal::watch) follow_watching();
    if (run_.level && !level_asked_ && menu_settled()) ask_for_level();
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

  // True once the screen has been on top for the settling time (`since`
  // holds when it came there) and the loads the game started in the
  // background have ended: on a busy processor they may outlast it.
  template <class Screen>
  bool settled_on_top(Clock::time_point& since) const {
    if (!on_top<Screen>()) {
      since = Clock::time_point{};
      return false;
    }
    const Clock::time_point now = Clock::now();
    if (since == Clock::time_point{}) since = now;
    return now - since >= settle_time && corva::tidewell::gui::wait_for_workers(0);
  }

  void name_first_player() {
    for (const wchar_t c : std::wstring(L"Bench"))
      platform::send_message(mainWindow, platform::WM_CHAR, static_cast<std::uintptr_t>(c), 1);
    press(platform::VK_RETURN);
    player_named_ = true;
  }

  void press(unsigned key) {
    platform::send_message(mainWindow, platform::WM_KEYDOWN, key, 1);
    platform::send_message(mainWindow, platform::WM_KEYUP, key, static_cast<std::intptr_t>(0xC0000001u));
  }

  // A click of the left button at a point of the window, as a hand's.
  void click(int x, int y) {
    const auto point = platform::make_lparam(x, y);
    platform::send_message(mainWindow, platform::WM_MOUSEMOVE, 0, point);
    platform::send_message(mainWindow, platform::WM_LBUTTONDOWN, platform::MK_LBUTTON, point);
    platform::send_message(mainWindow, platform::WM_LBUTTONUP, 0, point);
  }

  // Names the first player when asked; true once the main menu has settled
  // (the loads it started, the player's seller and shark, are none of a
  // level's loading).
  bool menu_settled() {
    if (on_top<NewPlayerScreen>() && !player_named_) name_first_player();
    return settled_on_top<MainMenuScreen>(settled_since_);
  }

  // True once the level has been paused by its break menu for the settling
  // time and the loads its start left running (the customers' pictures) have
  // ended; presses Escape until the menu is on top.
  bool level_pause_settled() {
    if (!level_asked_ || !level_started()) return false;
    const Clock::time_point now = Clock::now();
    if (!on_top<GameBreakScreen>() && now - last_escape_ >= escape_interval) {
      press(platform::VK_ESCAPE);
      last_escape_ = now;
    }
    return settled_on_top<GameBreakScreen>(settled_since_);
  }

  // True once the level, started and played by the game's automatic play
  // (the automatic player serves, the level's cards are closed, a search
  // level's finds are clicked), has been on top for the settling time and the
  // loads its start left running have ended.
  bool level_play_settled() {
    if (!level_asked_ || !level_started()) return false;
    if (!automatic_play_)
      automatic_play_ = std::make_unique<AutomaticPlayRun>(*game_screen_system(), AutomaticPlayRun::Mode::first_level,
                                                           [this](int x, int y) { click(x, y); });
    return settled_on_top<GameScreen>(settled_since_);
  }

  bool watched_state_settled() {
    switch (run_.watched) {
      case Watched::name_card: return settled_on_top<NewPlayerScreen>(settled_since_);
      case Watched::main_menu: return menu_settled();
      case Watched::paused_level: return level_pause_settled();
      case Watched::played_level: return level_play_settled();
    }
    return false;
  }

  // Whether the game is still in the state watched: a level played is left
  // once its result card comes up.
  bool in_watched_state() const {
    switch (run_.watched) {
      case Watched::name_card: return on_top<NewPlayerScreen>();
      case Watched::main_menu: return on_top<MainMenuScreen>();
      case Watched::paused_level: return on_top<GameBreakScreen>();
      case Watched::played_level:
        return level_started() && !on_top<LevelCompleteScreen>() && !on_top<LevelFailedScreen>();
    }
    return false;
  }

  // Raises and focuses the window until the window system says it has the
  // keyboard focus (a window not yet mapped takes none); true once it has.
  bool keep_focused() {
    if (active && platform::active_window() == mainWindow) return true;
    platform::set_foreground_window(mainWindow);
    platform::set_focus(mainWindow);
    return false;
  }

  // Brings the state about, waits for it to settle with the window focused,
  // then measures it; the window's focus and the state must hold throughout.
  void follow_watching() {
    const bool focused = keep_focused();
    if (automatic_play_) automatic_play_->update();
    if (watch_start_ == Clock::time_point{}) {
      if (watched_state_settled() && focused) start_watching();
      return;
    }
    const Clock::duration watched = Clock::now() - watch_start_;
    const bool level_over = run_.watched == Watched::played_level && !in_watched_state();
    if (level_over && watched >= shortest_played_stretch) report_watching();
    if (!focused || !in_watched_state()) {
      std::fprintf(stderr, "game_probe: %s while it was measured\n",
                   focused ? "the game left the state watched" : "the window lost the focus");
      std::_Exit(probe_failed);
    }
    if (watched >= run_.watch_time) report_watching();
  }

  void start_watching() {
    watch_start_ = Clock::now();
    watch_processor_start_ = processor_seconds();
    watch_presents_start_ = presentCount;
    watch_updates_start_ = updateCount;
  }

  [[noreturn]] void report_watching() {
    const std::string reason = platform::present_choice().reason;
    std::ofstream report(run_.report);
    report << processor_seconds() - watch_processor_start_ << ' '
           << std::chrono::duration<double>(Clock::now() - watch_start_).count() << ' '
           << presentCount - watch_presents_start_ << ' ' << updateCount - watch_updates_start_ << ' '
           << resident_kilobytes() << '\n'
           << (reason.empty() ? "none" : reason) << '\n';
    report.close();
    std::_Exit(report ? probe_succeeded : probe_failed);
  }

  // The levels before it passed, the level open, the beach current; then
  // the level's game screen, as the campaign map's Play makes it.
  void ask_for_level() {
    namespace core = corva::tidewell::core;
    const auto& controller = game_screen_system()->session_controller();
    core::Session& session = controller->session();
    const auto player = session.current_profile()->find_property<core::CampaignPlayer>();
    session.start_beach(run_.level->beach);
    for (unsigned i = 0; i < run_.level->index; ++i)
      player->set_level_state(run_.level->beach, session.level(run_.level->beach, i).level_id(),
                              core::level_state_passed);
    player->set_level_state(run_.level->beach, session.level(run_.level->beach, run_.level->index).level_id(),
                            core::level_state_open);
    session.set_current_beach(run_.level->beach);
    // The automatic player is made with the level's desktop.
    if (run_.goal == ProbeRun::Goal::watch && run_.watched == Watched::played_level)
      AutomaticPlayRun::enable_automatic_player();
    level_asked_ = true;
    settled_since_ = Clock::time_point{};
    if (run_.goal == ProbeRun::Goal::level_load) start_counting_files();
    level_processor_start_ = processor_seconds();
    level_page_faults_start_ = minor_page_faults();
    controller->change_screen(corva::tidewell::gui::create_game_screen(*game_screen_system()));
  }

  void start_counting_files() {
    count_mixed_frames();
    OpenedFiles::count_mixed_frames(mixed_frames_ ? &*mixed_frames_ : nullptr);
    OpenedFiles::start_window();
  }

  // A start that reports its files counts the frames mixed from the first
  // update on, when the game's sound has started (the main menu's song starts
  // later).
  void count_from_start() {
    counted_from_start_ = true;
    if (run_.report.empty()) return;
    count_mixed_frames();
    OpenedFiles::count_mixed_frames(mixed_frames_ ? &*mixed_frames_ : nullptr);
  }

  // Only where the game's sound runs: its songs decode as the output mixes.
  void count_mixed_frames() {
    if (soundManager == nullptr || !soundManager->Initialized()) return;
    mixed_frames_.emplace();
    if (!platform::attach_audio_source(&*mixed_frames_)) mixed_frames_.reset();
  }

  bool change_of_screens_running() const {
    const auto& effect = game_screen_system()->change_effect();
    return effect != nullptr && effect->is_running();
  }

  bool level_started() const {
    for (corva::screens::Screen* screen : game_screen_system()->stack())
      if (const auto* level = dynamic_cast<GameScreen*>(screen); level != nullptr && level->is_level_started())
        return true;
    return false;
  }

  // The start ends here; with a report, what it opened from the process's
  // start on is written first.
  [[noreturn]] void end_start() {
    if (run_.report.empty()) std::_Exit(probe_succeeded);
    report_files(processor_seconds(), minor_page_faults());
  }

  [[noreturn]] void report_files(double seconds, long page_faults) {
    const std::vector<OpenedFiles::Opened> opened = OpenedFiles::stop();
    const std::vector<PlayedSong> songs = songs_played(opened, mixed_frames_ ? &*mixed_frames_ : nullptr);
    const std::vector<std::string> decoded = OpenedFiles::decoded_in_window();
    std::ofstream report(run_.report);
    report << seconds << ' ' << frames_while_loading_ << ' ' << songs.size() << ' ' << decoded.size() << ' '
           << transition_drawing_seconds_ << ' ' << page_faults << '\n';
    for (const PlayedSong& song : songs) report << song.frames << ' ' << song.name << '\n';
    for (const std::string& name : decoded) report << name << '\n';
    for (std::size_t i = OpenedFiles::window_start_index(); i < opened.size(); ++i) report << opened[i].name << '\n';
    report.close();
    std::_Exit(report ? probe_succeeded : probe_failed);
  }

  const Clock::time_point started_ = Clock::now();
  ProbeRun run_;
  bool level_asked_ = false;
  double level_processor_start_ = 0;
  long level_page_faults_start_ = 0;
  int frames_while_loading_ = 0;
  double transition_drawing_seconds_ = 0;
  std::optional<MixedFrames> mixed_frames_;
  bool counted_from_start_ = false;
  Clock::time_point last_escape_;
  bool player_named_ = false;
  Clock::time_point settled_since_;
  std::unique_ptr<AutomaticPlayRun> automatic_play_;
  Clock::time_point watch_start_;
  double watch_processor_start_ = 0;
  std::int32_t watch_presents_start_ = 0;
  std::int32_t watch_updates_start_ = 0;
};

// The program's steps up to its loop, from its folder (the current one).
int run_game(bool software_display, ProbeRun run) {
  const bool records_files = run.goal == ProbeRun::Goal::level_load ||
                             (run.goal == ProbeRun::Goal::first_menu_frame && !run.report.empty());
  if (records_files) OpenedFiles::start();
  // A start's files are all its own; a level's load counts from its asking.
  if (records_files && run.goal == ProbeRun::Goal::first_menu_frame) OpenedFiles::start_window();
  corva::tidewell::mount_archives();
  ProbeApp app(std::move(run));
  if (software_display) {
    // As the options screen leaves it: the user's document, read first, says no.
    app.load_config_documents();
    corva::kite::user_config().set<bool>("screen/@acceleration_3d", false);
  }
  app.Init();
  app.Start();
  return probe_failed;  // the game ended before the probe ended it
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

using Pictures = std::vector<std::unique_ptr<ImageLib::Image>>;

// Each file is read once: a picture to decode by its decoder, any other file
// whole. The pictures go into `kept` when there is one, else each is let go
// at once.
bool read_entries(const std::vector<std::string>& entries, const std::function<bool(const std::string&)>& decode,
                  Pictures* kept = nullptr) {
  for (const std::string& entry : entries) {
    bool read = false;
    if (decode(entry)) {
      std::unique_ptr<ImageLib::Image> picture = ImageLib::LoadImageByName(entry, false);
      read = picture != nullptr;
      if (kept != nullptr) kept->push_back(std::move(picture));
    } else {
      read = read_entry(entry);
    }
    if (!read) {
      std::fprintf(stderr, "game_probe: cannot read %s\n", entry.c_str());
      return false;
    }
  }
  return true;
}

// What a start or a level's load read and decoded: the files it opened, each once (by
// its archive key), in the order first opened, names of nothing (a probe for
// a variant that does not exist) left out, as they read nothing; the keys of
// the pictures it decoded (the others it only read, as a picture whose
// positions are cached is only fingerprinted); and the songs it played.
struct LevelFiles {
  std::vector<std::string> files;
  std::set<std::string> decoded;
  std::vector<PlayedSong> songs;
};

std::string pak_key(const std::string& name) {
  std::string key;
  return Kite::MakePakKey(name.c_str(), &key) ? key : std::string();
}

LevelFiles files_of_level_report(const std::string& report) {
  std::ifstream in(report);
  double seconds = 0, transition_drawing = 0;
  int frames_drawn = 0;
  std::size_t song_count = 0, decoded_count = 0;
  long page_faults = 0;
  in >> seconds >> frames_drawn >> song_count >> decoded_count >> transition_drawing >> page_faults;
  LevelFiles level;
  for (PlayedSong song; level.songs.size() < song_count && in >> song.frames && std::getline(in >> std::ws, song.name);)
    level.songs.push_back(song);
  for (std::string name; decoded_count > 0 && std::getline(in >> std::ws, name); --decoded_count)
    level.decoded.insert(pak_key(name));
  std::set<std::string> keys;
  for (std::string line; std::getline(in, line);) {
    const std::string key = pak_key(line);
    if (!key.empty() && Kite::gPakInterface->FileExists(line.c_str()) && keys.insert(key).second)
      level.files.push_back(line);
  }
  return level;
}

// Decodes by Tremor, from the start of the song's file image, as many of its
// frames as the output took (the song's rate may differ from the output's),
// or up to its end.
bool decode_song(std::vector<std::uint8_t>& image, std::uint64_t output_frames) {
  FILE* memory = fmemopen(image.data(), image.size(), "rb");
  if (memory == nullptr) return false;
  const ov_callbacks callbacks{
      [](void* buffer, std::size_t size, std::size_t count, void* file) {
        return std::fread(buffer, size, count, static_cast<FILE*>(file));
      },
      [](void* file, ogg_int64_t offset, int origin) { return std::fseek(static_cast<FILE*>(file), offset, origin); },
      [](void* file) { return std::fclose(static_cast<FILE*>(file)); },
      [](void* file) { return std::ftell(static_cast<FILE*>(file)); }};
  OggVorbis_File song;
  if (ov_open_callbacks(memory, &song, nullptr, 0, callbacks) != 0) {
    std::fclose(memory);
    return false;
  }
  const vorbis_info* info = ov_info(&song, -1);
  const std::uint64_t frame_bytes = 2u * static_cast<unsigned>(info->channels);
  const std::uint64_t wanted = output_frames * static_cast<std::uint64_t>(info->rate) / platform::audio_output_rate;
  std::vector<char> pcm(16384);
  std::uint64_t decoded = 0;
  int section = 0;
  for (long got = 1; decoded < wanted && got > 0;) {
    got = ov_read(&song, pcm.data(), static_cast<int>(pcm.size()), &section);
    if (got > 0) decoded += static_cast<std::uint64_t>(got) / frame_bytes;
  }
  ov_clear(&song);
  return true;
}

// Each file once, a picture the game decoded by its decoder, any other file
// read whole; a song read whole (before the clock when the game had opened it
// before the level was asked for) and of it decoded what the game played. The
// pictures are held to the end, as the loaded level holds its own: each
// decodes into memory new to it, never into the pages of one let go.
int read_level_files(const std::string& report, const std::string& out) {
  corva::tidewell::mount_archives();
  const LevelFiles level = files_of_level_report(report);
  std::map<std::string, std::vector<std::uint8_t>> song_images;  // by archive key
  for (const PlayedSong& song : level.songs) song_images[pak_key(song.name)];
  std::set<std::string> opened_inside;
  std::vector<std::string> others;
  for (const std::string& file : level.files) {
    opened_inside.insert(pak_key(file));
    if (song_images.count(pak_key(file)) == 0) others.push_back(file);
  }
  const auto read_songs = [&](bool inside) {
    for (const PlayedSong& song : level.songs) {
      const std::string key = pak_key(song.name);
      if ((opened_inside.count(key) != 0) == inside && !Kite::PakReadWholeFile(song.name, song_images[key]))
        return false;
    }
    return true;
  };
  if (level.files.empty() || !read_songs(false)) return probe_failed;
  const double start = processor_seconds();
  const long page_faults_start = minor_page_faults();
  Pictures pictures;
  const auto decoded = [&level](const std::string& file) { return level.decoded.count(pak_key(file)) != 0; };
  if (!read_songs(true) || !read_entries(others, decoded, &pictures)) return probe_failed;
  std::uint64_t song_frames = 0;
  for (const PlayedSong& song : level.songs) {
    if (!decode_song(song_images[pak_key(song.name)], song.frames)) return probe_failed;
    song_frames += song.frames;
  }
  const double seconds = processor_seconds() - start;
  std::ofstream(out) << seconds << ' ' << level.files.size() << ' ' << song_frames << ' '
                     << minor_page_faults() - page_faults_start << '\n';
  std::_Exit(probe_succeeded);
}

// The run a "watch" names: its state and level, or nothing for an unknown state.
std::optional<ProbeRun> watch_run(const std::string& state, double seconds, const std::string& report) {
  ProbeRun run;
  run.goal = ProbeRun::Goal::watch;
  run.report = report;
  run.watch_time = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
  if (state == "paused") {
    run.watched = Watched::paused_level;
    run.level = LevelToLoad{"driftwood-cove", 1};
  } else if (state == "autoplay" || state == "night") {
    run.watched = Watched::played_level;
    run.level = LevelToLoad{"driftwood-cove", state == "night" ? 2u : 0u};
  } else if (state == "card") {
    run.watched = Watched::name_card;
  } else if (state != "menu") {
    return std::nullopt;
  }
  return run;
}

// The run the arguments name; nothing when they name none.
std::optional<ProbeRun> game_run(const std::vector<std::string>& arguments) {
  if (arguments.size() <= 2 && arguments[0] == "start") {
    ProbeRun run;
    if (arguments.size() == 2) run.report = arguments[1];
    return run;
  }
  if (arguments.size() == 4 && arguments[0] == "watch" && std::getenv("DISPLAY") != nullptr) {
    const double seconds = std::strtod(arguments[2].c_str(), nullptr);
    if (seconds > 0) return watch_run(arguments[1], seconds, arguments[3]);
  }
  if (arguments.size() == 4 && arguments[0] == "level") {
    ProbeRun run;
    run.goal = ProbeRun::Goal::level_load;
    run.report = arguments[3];
    run.level = LevelToLoad{arguments[1], static_cast<unsigned>(std::strtoul(arguments[2].c_str(), nullptr, 10))};
    return run;
  }
  return std::nullopt;
}

}  // namespace

int main(int argc, char** argv) {
  // As the program does; its references, which start no thread, are alike either way.
  platform::use_one_heap_for_all_threads();
  std::vector<std::string> arguments(argv + 1, argv + argc);
  const bool software_display = !arguments.empty() && arguments[0] == "--software-display";
  if (software_display) arguments.erase(arguments.begin());
  if (arguments.empty()) arguments.emplace_back();
  if (std::optional<ProbeRun> run = game_run(arguments)) return run_game(software_display, std::move(*run));
  if (arguments.size() == 3 && arguments[0] == "read") return read_level_files(arguments[1], arguments[2]);
  std::fprintf(stderr,
               "usage: game_probe [--software-display] start [REPORT] | watch card|menu|paused|autoplay|night SECONDS "
               "REPORT (on an X display) | level BEACH INDEX REPORT | read REPORT OUT\n");
  return probe_failed;
}
