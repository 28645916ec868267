// How long the game takes to start, on one core: from the start of its
// process to the first frame drawn with the main menu on the screen stack,
// against the start's file work alone in a process of its own (the same
// archives mounted, every entry read and every picture decoded). All run as
// children (game_probe) from a copy of the program folder, pinned to the same
// processor; their processor time is that of the whole child, process start
// included, as wait4 reports it. The game starts as it is shipped (a new
// player gets the 3-D path, drawn by the Direct3D stand-in in software), and
// as for a player who chose the software display.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "child_time_reporter.hpp"
#include "game_probe_runner.hpp"

namespace {

// The child's processor time stands as the time of the run.
void RunProbe(benchmark::State& state, std::vector<std::string> arguments) {
  static game_probe::ProgramFolder folder;
  for (auto _ : state) {
    const std::optional<double> seconds = folder.Run(arguments);
    if (!seconds) {
      state.SkipWithError("the probe failed (run build/<dir>/bench/game_probe in a copy of the program folder)");
      break;
    }
    state.SetIterationTime(*seconds);
  }
}

void ChildRuns(benchmark::internal::Benchmark* benchmark) {
  benchmark->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
}
BENCHMARK_CAPTURE(RunProbe, GameToMainMenu, std::vector<std::string>{"start"})->Apply(ChildRuns);
BENCHMARK_CAPTURE(RunProbe, GameToMainMenuSoftwareDisplay, std::vector<std::string>{"--software-display", "start"})
    ->Apply(ChildRuns);
BENCHMARK_CAPTURE(RunProbe, ContentFiles, std::vector<std::string>{"files"})->Apply(ChildRuns);

}  // namespace

int main(int argc, char** argv) {
  if (!game_probe::PinToOneCore()) std::printf("could not pin the benchmark to one processor\n");
  const std::string suffix = "/iterations:1/manual_time";
  const std::string files = "RunProbe/ContentFiles" + suffix;
  ChildTimeReporter reporter;
  return RunWithRatios(argc, argv,
                       {{"RunProbe/GameToMainMenu" + suffix, files},
                        {"RunProbe/GameToMainMenuSoftwareDisplay" + suffix, files}},
                       reporter);
}
