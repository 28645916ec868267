// How long the game takes to start, on one core: from the start of its
// process to the first frame drawn with the main menu on the screen stack,
// against the start's file work alone in a process of its own: the same
// archives mounted, each file the start asked the archive layer to open read
// once, the pictures it decoded decoded by the picture loader (any other file
// read whole), and of the songs it played as much decoded by Tremor as it
// played. The files are those of the latest start measured with the same
// display, which writes them down as it goes (the archive layer's open
// observer and the picture-decode observer). All run as children
// (game_probe) from a copy of the program folder, pinned to the same
// processor; their processor time is that of the whole child, process start
// included, as wait4 reports it. The game starts as it is shipped (a new
// player gets the 3-D path, drawn by the Direct3D stand-in in software), and
// as for a player who chose the software display.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "child_time_reporter.hpp"
#include "game_probe_runner.hpp"

namespace {

game_probe::ProgramFolder& Folder() {
  static game_probe::ProgramFolder folder;
  return folder;
}

// The latest start's files, of the display the options choose.
std::string ReportOf(const std::vector<std::string>& options) {
  return Folder().home() + (options.empty() ? "/start.txt" : "/start-software-display.txt");
}

std::optional<double> Start(std::vector<std::string> options) {
  const std::string report = ReportOf(options);
  options.insert(options.end(), {"start", report});
  return Folder().Run(options);
}

constexpr const char* failed = "the probe failed (run build/<dir>/bench/game_probe in a copy of the program folder)";

// The child's processor time stands as the time of the run.
void BM_GameToMainMenu(benchmark::State& state, std::vector<std::string> options) {
  for (auto _ : state) {
    const std::optional<double> seconds = Start(options);
    if (!seconds) {
      state.SkipWithError(failed);
      break;
    }
    state.SetIterationTime(*seconds);
  }
}

// Before the display's first measured start, a start of its own gives the files.
void BM_StartFiles(benchmark::State& state, std::vector<std::string> options) {
  const std::string out = Folder().home() + "/read.txt";
  for (auto _ : state) {
    std::optional<double> seconds;
    if (std::filesystem::exists(ReportOf(options)) || Start(options).has_value())
      seconds = Folder().Run({"read", ReportOf(options), out});
    if (!seconds) {
      state.SkipWithError(failed);
      break;
    }
    state.SetIterationTime(*seconds);
  }
}

void ChildRuns(benchmark::internal::Benchmark* benchmark) {
  benchmark->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
}
const std::vector<std::string> shipped;
const std::vector<std::string> software_display{"--software-display"};
BENCHMARK_CAPTURE(BM_GameToMainMenu, Shipped, shipped)->Apply(ChildRuns);
BENCHMARK_CAPTURE(BM_GameToMainMenu, SoftwareDisplay, software_display)->Apply(ChildRuns);
BENCHMARK_CAPTURE(BM_StartFiles, Shipped, shipped)->Apply(ChildRuns);
BENCHMARK_CAPTURE(BM_StartFiles, SoftwareDisplay, software_display)->Apply(ChildRuns);

}  // namespace

int main(int argc, char** argv) {
  if (!game_probe::PinToOneCore()) std::printf("could not pin the benchmark to one processor\n");
  const std::string suffix = "/iterations:1/manual_time";
  ChildTimeReporter reporter;
  std::vector<RatioPair> ratios;
  for (const char* display : {"Shipped", "SoftwareDisplay"})
    ratios.emplace_back(std::string("BM_GameToMainMenu/") + display + suffix,
                        std::string("BM_StartFiles/") + display + suffix);
  return RunWithRatios(argc, argv, ratios, reporter);
}
