// How much of a processor an idle game takes, its window focused on an X
// server of the benchmark's own (xvfb-run's Xvfb, SDL's x11 driver), as a
// player leaves it: the application object runs its main loop for five
// seconds with nothing to update, draw or read, and the game itself idles
// five seconds on its main menu and five seconds in a level paused by its
// break menu (each measured once the loads it started in the background have
// ended), next to a bare SDL loop that only waits for the events of its
// window in 10 ms slices, the least an event-driven program can do. The
// references' windows are focused too, on the same server. Processor time of
// the whole process over the wall time is reported for each, and each one's
// ratio to the SDL loop.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <SDL.h>

#include "engine/KiteAppBase.hpp"
#include "game_probe_runner.hpp"
#include "platform/message_box.hpp"
#include "platform/window.hpp"
#include "xvfb_session.hpp"

namespace {

constexpr auto idleTime = std::chrono::seconds(5);
// The counter in which a child's own share of one core is reported.
constexpr const char* childShare = "core_share";

// The engine's empty loop; its window asks for the focus until it has it, as
// the game's does while it is measured.
class IdleApp : public Kite::KiteAppBase {
 public:
  IdleApp() { commandLineParsed = true; }
  bool ChangeDirectoryHook(const std::string&) override { return true; }
  bool UpdateApp() override {
    if (platform::active_window() != mainWindow) {
      platform::set_foreground_window(mainWindow);
      platform::set_focus(mainWindow);
    }
    return KiteAppBase::UpdateApp();
  }
};

void BM_ShellIdle(benchmark::State& state) {
  // Starting the display is not idling: it happens before the measurement.
  IdleApp app;
  app.Init();
  for (auto _ : state) {
    std::thread stopper([&app] {
      std::this_thread::sleep_for(idleTime);
      app.RequestShutdown();  // from another thread: the loop ends at its next pass
    });
    app.Start();
    stopper.join();
  }
}
BENCHMARK(BM_ShellIdle)->Iterations(1)->MeasureProcessCPUTime()->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_SdlWaitLoop(benchmark::State& state) {
  // Opening the window is not idling either.
  static SDL_Window* window = xvfb_session::OpenFocusedWindow(640, 480);
  if (window == nullptr) {
    state.SkipWithError("the X server gave the reference's window no focus");
    return;
  }
  for (auto _ : state) {
    const auto end = std::chrono::steady_clock::now() + idleTime;
    while (std::chrono::steady_clock::now() < end) {
      SDL_Event event;
      while (SDL_PollEvent(&event) == 1) {
      }
      SDL_WaitEventTimeout(nullptr, 10);
    }
  }
}
BENCHMARK(BM_SdlWaitLoop)->Iterations(1)->MeasureProcessCPUTime()->UseRealTime()->Unit(benchmark::kMillisecond);

// The game started in a child process (game_probe watch), its first player
// named and its window focused; once the main menu (or the paused level) has
// settled, the child measures its own processor time over idleTime and
// reports it with the wall time it took. The arguments are the probe's
// options (the display: see game_probe.cpp) and its state, "menu" or
// "paused".
void BM_GameIdle(benchmark::State& state, std::vector<std::string> options, std::string watched) {
  static game_probe::ProgramFolder folder;
  for (auto _ : state) {
    const std::optional<game_probe::WatchReport> report =
        folder.Watch(options, watched, std::chrono::duration<double>(idleTime).count());
    if (!report) {
      state.SkipWithError("the probe failed (run build/<dir>/bench/game_probe in a copy of the program folder)");
      break;
    }
    state.SetIterationTime(report->wall_seconds);
    state.counters[childShare] = report->CoreShare();
    state.counters["presents_per_s"] = report->PresentsPerSecond();
  }
}
void ChildRun(benchmark::internal::Benchmark* benchmark) {
  benchmark->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
}
BENCHMARK_CAPTURE(BM_GameIdle, MenuShipped, std::vector<std::string>{}, "menu")->Apply(ChildRun);
BENCHMARK_CAPTURE(BM_GameIdle, MenuSoftwareDisplay, std::vector<std::string>{"--software-display"}, "menu")
    ->Apply(ChildRun);
BENCHMARK_CAPTURE(BM_GameIdle, PausedLevelShipped, std::vector<std::string>{}, "paused")->Apply(ChildRun);
BENCHMARK_CAPTURE(BM_GameIdle, PausedLevelSoftwareDisplay, std::vector<std::string>{"--software-display"}, "paused")
    ->Apply(ChildRun);

// Processor time over wall time of each run (as the child measured it, for
// the game), and each over the reference.
class CpuShareReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      const auto child = run.counters.find(childShare);
      shares[run.benchmark_name()] = child != run.counters.end()
                                         ? child->second.value
                                         : run.GetAdjustedCPUTime() / run.GetAdjustedRealTime();
    }
    ConsoleReporter::ReportRuns(runs);
  }
  std::map<std::string, double> shares;
};

}  // namespace

int main(int argc, char** argv) {
  xvfb_session::RunUnderXvfb(argc, argv);
  setenv("SDL_VIDEODRIVER", "x11", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  platform::set_message_box_hook([](void*, const char*, const char*, unsigned type) {
    return platform::unattended_answer(type);
  });
  benchmark::Initialize(&argc, argv);
  CpuShareReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  const double shell = reporter.shares["BM_ShellIdle/iterations:1/process_time/real_time"];
  const double reference = reporter.shares["BM_SdlWaitLoop/iterations:1/process_time/real_time"];
  const auto game = [&reporter](const std::string& name) {
    return reporter.shares["BM_GameIdle/" + name + "/iterations:1/manual_time"];
  };
  std::printf("processor share of one core, window focused on Xvfb: shell idle %.2f %%, SDL wait loop %.2f %%\n",
              100 * shell, 100 * reference);
  std::printf("game on its main menu %.2f %% (as shipped: the 3-D path), %.2f %% (software display)\n",
              100 * game("MenuShipped"), 100 * game("MenuSoftwareDisplay"));
  std::printf("game in a level paused by its break menu %.2f %% (as shipped), %.2f %% (software display)\n",
              100 * game("PausedLevelShipped"), 100 * game("PausedLevelSoftwareDisplay"));
  if (reference > 0) {
    std::printf("ratio BM_ShellIdle / BM_SdlWaitLoop: %.2f\n", shell / reference);
    for (const char* name : {"MenuShipped", "MenuSoftwareDisplay", "PausedLevelShipped", "PausedLevelSoftwareDisplay"})
      std::printf("ratio BM_GameIdle/%s / BM_SdlWaitLoop: %.2f\n", name, game(name) / reference);
  }
  benchmark::Shutdown();
  return 0;
}
