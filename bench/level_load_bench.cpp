// How long the game takes to load a level, on one core: from the moment the
// level is asked for (a fresh player on the main menu, the levels before it
// passed, a new game screen made as the campaign map's Play makes it) to the
// first frame drawn with the level started, against reading and decoding the
// files that load opened, alone, each once (pictures by the picture loader,
// other files read whole), and decoding by Tremor as much of each song as the
// game played meanwhile (the main menu's goes on, a night level's starts).
// The files are those of the latest load of the same level measured, so that
// the variants it drew at random are the ones read. Both run as children
// (game_probe) from a copy of the program folder, pinned to the same
// processor, and time only that stretch of their processor time, every thread
// included: the game's start before the level and the mounting of the
// archives before the reads are left out. The game runs as shipped (the 3-D
// path). The levels: driftwood-cove's first (the tutorial's) and its third,
// the night search level. The game's load is also given without the game
// thread's drawing of the change of screens, the transition animation that
// plays over the load (on the 3-D path its frames are rasterised by the
// processor, a graphics card's work elsewhere), to tell the load's own work
// from it. Both sides also give the minor page faults of the stretch they
// time ("page_faults"): each is a first touch of fresh memory, which on some
// virtual machines costs more than the work done in it and then weighs on
// both sides alike.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "child_time_reporter.hpp"
#include "game_probe_runner.hpp"

namespace {

struct Level {
  const char* name;
  const char* beach;
  unsigned index;
};
constexpr Level first_level{"FirstLevel", "driftwood-cove", 0};
constexpr Level night_level{"NightLevel", "driftwood-cove", 2};

game_probe::ProgramFolder& Folder() {
  static game_probe::ProgramFolder folder;
  return folder;
}

// The first number of a report, or nothing when the run failed.
std::optional<double> RunAndRead(const std::vector<std::string>& arguments, const std::string& report) {
  double seconds = 0;
  if (!Folder().Run(arguments) || !(std::ifstream(report) >> seconds)) return std::nullopt;
  return seconds;
}

struct LevelLoadTimes {
  double seconds = 0;
  double transition_drawing = 0;  // of the seconds, the game thread's drawing of the change of screens
  double page_faults = 0;
};

// The report of the level's latest load: the files it opened, the songs it played.
std::string ReportOf(const Level& level) { return Folder().home() + "/level-" + level.name + ".txt"; }

std::optional<LevelLoadTimes> LoadLevel(const Level& level) {
  if (!Folder().Run({"level", level.beach, std::to_string(level.index), ReportOf(level)})) return std::nullopt;
  LevelLoadTimes times;
  double frames = 0, songs = 0, pictures = 0;
  if (!(std::ifstream(ReportOf(level)) >> times.seconds >> frames >> songs >> pictures >> times.transition_drawing >>
        times.page_faults))
    return std::nullopt;
  return times;
}

constexpr const char* failed = "the probe failed (run build/<dir>/bench/game_probe in a copy of the program folder)";

// Each iteration one load; less the drawing of the change of screens when so asked.
void TimeLoads(benchmark::State& state, const Level& level, bool without_transition) {
  for (auto _ : state) {
    const std::optional<LevelLoadTimes> times = LoadLevel(level);
    if (!times) {
      state.SkipWithError(failed);
      break;
    }
    state.SetIterationTime(times->seconds - (without_transition ? times->transition_drawing : 0.0));
    state.counters["transition_ms"] = times->transition_drawing * 1e3;
    state.counters["page_faults"] = times->page_faults;
  }
}

void BM_LevelLoad(benchmark::State& state, Level level) { TimeLoads(state, level, false); }
// The same load less the drawing of the change of screens, from runs of its own.
void BM_LevelLoadWithoutTransition(benchmark::State& state, Level level) { TimeLoads(state, level, true); }

// Before the level's first measured load, a load of its own gives the files.
void BM_ReadLevelFiles(benchmark::State& state, Level level) {
  const std::string out = Folder().home() + "/read.txt";
  for (auto _ : state) {
    std::optional<double> seconds;
    if (std::filesystem::exists(ReportOf(level)) || LoadLevel(level).has_value())
      seconds = RunAndRead({"read", ReportOf(level), out}, out);
    if (!seconds) {
      state.SkipWithError(failed);
      break;
    }
    state.SetIterationTime(*seconds);
    double ignored = 0, files = 0, song_frames = 0, page_faults = 0;
    std::ifstream(out) >> ignored >> files >> song_frames >> page_faults;
    state.counters["files"] = files;
    state.counters["song_frames"] = song_frames;
    state.counters["page_faults"] = page_faults;
  }
}

void ChildRuns(benchmark::internal::Benchmark* benchmark) {
  benchmark->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
}
BENCHMARK_CAPTURE(BM_LevelLoad, FirstLevel, first_level)->Apply(ChildRuns);
BENCHMARK_CAPTURE(BM_LevelLoad, NightLevel, night_level)->Apply(ChildRuns);
BENCHMARK_CAPTURE(BM_LevelLoadWithoutTransition, FirstLevel, first_level)->Apply(ChildRuns);
BENCHMARK_CAPTURE(BM_LevelLoadWithoutTransition, NightLevel, night_level)->Apply(ChildRuns);
BENCHMARK_CAPTURE(BM_ReadLevelFiles, FirstLevel, first_level)->Apply(ChildRuns);
BENCHMARK_CAPTURE(BM_ReadLevelFiles, NightLevel, night_level)->Apply(ChildRuns);

}  // namespace

int main(int argc, char** argv) {
  if (!game_probe::PinToOneCore()) std::printf("could not pin the benchmark to one processor\n");
  const std::string suffix = "/iterations:1/manual_time";
  ChildTimeReporter reporter;
  std::vector<RatioPair> ratios;
  for (const char* load : {"BM_LevelLoad/", "BM_LevelLoadWithoutTransition/"})
    for (const Level& level : {first_level, night_level})
      ratios.emplace_back(std::string(load) + level.name + suffix,
                          std::string("BM_ReadLevelFiles/") + level.name + suffix);
  return RunWithRatios(argc, argv, ratios, reporter);
}
