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

// Unless the command line says otherwise, five repetitions of each benchmark
// run in random order, ours and the references interleaved: so the shortest
// run of each means something, and what the rest of the machine does at one
// moment does not weigh on one side only.
inline int RunWithRatios(int argc, char** argv, const std::vector<RatioPair>& ratios, RatioReporter& reporter) {
  std::vector<char*> arguments(argv, argv + argc);
  const auto add_default = [&arguments](char* option, const char* name) {
    if (std::none_of(arguments.begin(), arguments.end(),
                     [name](const char* argument) { return std::strstr(argument, name) != nullptr; }))
      arguments.push_back(option);
  };
  char repetitions[] = "--benchmark_repetitions=5";
  char interleaving[] = "--benchmark_enable_random_interleaving=true";
  add_default(repetitions, "--benchmark_repetitions");
  add_default(interleaving, "--benchmark_enable_random_interleaving");
  int count = static_cast<int>(arguments.size());
  benchmark::Initialize(&count, arguments.data());
  benchmark::RunSpecifiedBenchmarks(&reporter);
  for (const RatioPair& ratio : ratios) reporter.PrintRatio(ratio.first, ratio.second);
  benchmark::Shutdown();
  return 0;
}

inline int RunWithRatios(int argc, char** argv, const std::vector<RatioPair>& ratios) {
  RatioReporter reporter;
  return RunWithRatios(argc, argv, ratios, reporter);
}

inline int RunWithRatio(int argc, char** argv, const std::string& ours, const std::string& reference) {
  return RunWithRatios(argc, argv, {{ours, reference}});
}
