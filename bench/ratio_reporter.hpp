#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <utility>
#include <vector>

// Runs the registered benchmarks and prints how long ours takes per run
// against the outside reference, as a ratio. The machine is shared, so the
// times compared are processor times, and of repeated runs the shortest: what
// other programs add can only lengthen a run.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.run_type != Run::RT_Iteration || run.error_occurred) continue;
      const auto [entry, added] = times_.emplace(run.run_name.str(), run.GetAdjustedCPUTime());
      if (!added) entry->second = std::min(entry->second, run.GetAdjustedCPUTime());
    }
    ConsoleReporter::ReportRuns(runs);
  }

  void PrintRatio(const std::string& ours, const std::string& reference) const {
    const auto a = times_.find(ours);
    const auto b = times_.find(reference);
    if (a == times_.end() || b == times_.end() || b->second <= 0) return;
    std::printf("ratio %s / %s: %.2f (processor time, shortest of the repetitions)\n", ours.c_str(),
                reference.c_str(), a->second / b->second);
  }

 private:
  std::map<std::string, double> times_;
};

using RatioPair = std::pair<std::string, std::string>;

// Three repetitions unless the command line asks for another number, so that
// the shortest run means something.
inline int RunWithRatios(int argc, char** argv, const std::vector<RatioPair>& ratios) {
  std::vector<char*> arguments(argv, argv + argc);
  char default_repetitions[] = "--benchmark_repetitions=3";
  if (std::none_of(arguments.begin(), arguments.end(),
                   [](const char* argument) { return std::strstr(argument, "--benchmark_repetitions") != nullptr; }))
    arguments.push_back(default_repetitions);
  int count = static_cast<int>(arguments.size());
  benchmark::Initialize(&count, arguments.data());
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  for (const RatioPair& ratio : ratios) reporter.PrintRatio(ratio.first, ratio.second);
  benchmark::Shutdown();
  return 0;
}

inline int RunWithRatio(int argc, char** argv, const std::string& ours, const std::string& reference) {
  return RunWithRatios(argc, argv, {{ours, reference}});
}
