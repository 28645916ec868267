// How much of a processor an idle game takes: the application object runs its
// main loop for five seconds with nothing to update, draw or read, next to a
// bare SDL loop that only waits for events in 10 ms slices, the least an
// event-driven program can do. Processor time of the whole process over the
// wall time is reported for both, and their ratio.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <thread>

#include <SDL.h>

#include "engine/KiteAppBase.hpp"
#include "platform/message_box.hpp"

namespace {

constexpr auto idleTime = std::chrono::seconds(5);

class IdleApp : public Kite::KiteAppBase {
 public:
  IdleApp() { commandLineParsed = true; }
  bool ChangeDirectoryHook(const std::string&) override { return true; }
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

// Processor time over wall time of each run, and ours over the reference.
class CpuShareReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) shares[run.benchmark_name()] = run.GetAdjustedCPUTime() / run.GetAdjustedRealTime();
    ConsoleReporter::ReportRuns(runs);
  }
  std::map<std::string, double> shares;
};

}  // namespace

int main(int argc, char** argv) {
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  platform::set_message_box_hook([](void*, const char*, const char*, unsigned type) {
    return platform::unattended_answer(type);
  });
  benchmark::Initialize(&argc, argv);
  CpuShareReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  const double ours = reporter.shares["BM_ShellIdle/iterations:1/process_time/real_time"];
  const double reference = reporter.shares["BM_SdlWaitLoop/iterations:1/process_time/real_time"];
  std::printf("processor share of one core: shell idle %.2f %%, SDL wait loop %.2f %%\n", 100 * ours,
              100 * reference);
  if (reference > 0) std::printf("ratio BM_ShellIdle / BM_SdlWaitLoop: %.2f\n", ours / reference);
  benchmark::Shutdown();
  return 0;
}
