#pragma once

// Runs game_probe (game_probe.cpp) in a child process and measures it. The
// probe runs from a copy of the built program folder with the probe beside
// the game's files, headless (SDL's dummy drivers) or in a real window on the
// X display of the environment (SDL's x11 driver; the sound still goes to
// SDL's dummy output, which mixes as a sound card would ask), with the user's
// folders (settings, saves, caches, logs) in a home of its own, so that
// nothing of the person running the benchmark is read or written.
#include <fcntl.h>
#include <sched.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "game_probe_status.hpp"
#include "support/TempFolder.hpp"

namespace game_probe {

// Pins this process, and so every child it starts from then on, to the last
// processor it may run on. False when the system refuses.
inline bool PinToOneCore() {
  cpu_set_t allowed;
  if (sched_getaffinity(0, sizeof allowed, &allowed) != 0) return false;
  for (int cpu = CPU_SETSIZE - 1; cpu >= 0; --cpu) {
    if (!CPU_ISSET(cpu, &allowed)) continue;
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(cpu, &one);
    return sched_setaffinity(0, sizeof one, &one) == 0;
  }
  return false;
}

inline double Seconds(const timeval& time) { return static_cast<double>(time.tv_sec) + time.tv_usec / 1e6; }

// Where the probe's window goes.
enum class Video { headless, window };

// What a "watch" run measured over its stretch (game_probe.cpp).
struct WatchReport {
  double processor_seconds = 0;  // the whole process, every thread
  double wall_seconds = 0;
  long presents = 0;
  long updates = 0;
  long resident_kilobytes = 0;  // VmRSS at the stretch's end
  std::string present_path;      // platform::present_choice().reason

  double CoreShare() const { return processor_seconds / wall_seconds; }
  double MillisecondsPerPresent() const { return presents > 0 ? 1e3 * processor_seconds / presents : 0; }
  double PresentsPerSecond() const { return presents / wall_seconds; }
  double UpdatesPerSecond() const { return updates / wall_seconds; }
};

inline std::optional<WatchReport> ReadWatchReport(const std::string& path) {
  std::ifstream in(path);
  WatchReport report;
  if (!(in >> report.processor_seconds >> report.wall_seconds >> report.presents >> report.updates >>
        report.resident_kilobytes) ||
      !std::getline(in >> std::ws, report.present_path) || report.wall_seconds <= 0)
    return std::nullopt;
  return report;
}

class ProgramFolder {
 public:
  ProgramFolder() {
    namespace fs = std::filesystem;
    fs::copy(CORAL_GAME_DIR, program(), fs::copy_options::recursive);
    fs::copy_file(GAME_PROBE, program() + "/game_probe");
    fs::create_directories(home());
  }

  std::string program() const { return folder_.file("program"); }
  std::string home() const { return folder_.file("home"); }

  // Runs the probe with the arguments, its output dropped; the processor
  // seconds (user and system, every thread) of the child, or nothing when it
  // could not start or did not succeed.
  std::optional<double> Run(const std::vector<std::string>& arguments, Video video = Video::headless) const {
    std::vector<std::string> texts{"game_probe"};
    texts.insert(texts.end(), arguments.begin(), arguments.end());
    const std::vector<std::string> environment = Environment(video);
    std::vector<char*> argv = Pointers(texts);
    std::vector<char*> envp = Pointers(environment);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addchdir_np(&actions, program().c_str());
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t child = 0;
    const std::string probe = program() + "/game_probe";
    const int spawned = posix_spawn(&child, probe.c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return std::nullopt;

    int status = 0;
    rusage usage{};
    if (wait4(child, &status, 0, &usage) != child) return std::nullopt;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != probe_succeeded) return std::nullopt;
    return Seconds(usage.ru_utime) + Seconds(usage.ru_stime);
  }

  // The probe's "watch" of a state (menu, paused, autoplay, night) for some
  // seconds in a focused window on the environment's X display, after the
  // options (the display: see game_probe.cpp), each in a fresh home, as a
  // new player's first run; nothing when it failed.
  std::optional<WatchReport> Watch(std::vector<std::string> options, const std::string& state, double seconds) const {
    std::filesystem::remove_all(home());
    std::filesystem::create_directories(home());
    const std::string report = home() + "/watch.txt";
    options.insert(options.end(), {"watch", state, std::to_string(seconds), report});
    if (!Run(options, Video::window)) return std::nullopt;
    return ReadWatchReport(report);
  }

 private:
  // This process's environment with the user's folders and SDL's drivers replaced.
  std::vector<std::string> Environment(Video video) const {
    const std::vector<std::string> replaced{"HOME=" + home(),
                                            "XDG_CONFIG_HOME=" + home() + "/config",
                                            "XDG_DATA_HOME=" + home() + "/data",
                                            "XDG_CACHE_HOME=" + home() + "/cache",
                                            "XDG_STATE_HOME=" + home() + "/state",
                                            video == Video::window ? "SDL_VIDEODRIVER=x11" : "SDL_VIDEODRIVER=dummy",
                                            "SDL_AUDIODRIVER=dummy"};
    std::vector<std::string> result = replaced;
    for (char** entry = environ; *entry != nullptr; ++entry) {
      const std::string text = *entry;
      const std::string name = text.substr(0, text.find('=') + 1);
      bool kept = true;
      for (const std::string& own : replaced) kept = kept && own.compare(0, name.size(), name) != 0;
      if (kept) result.push_back(text);
    }
    return result;
  }

  static std::vector<char*> Pointers(const std::vector<std::string>& texts) {
    std::vector<char*> pointers;
    for (const std::string& text : texts) pointers.push_back(const_cast<char*>(text.c_str()));
    pointers.push_back(nullptr);
    return pointers;
  }

  test_support::TempFolder folder_;
};

}  // namespace game_probe
