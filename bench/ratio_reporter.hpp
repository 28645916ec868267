#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>

// Runs the registered benchmarks and prints how long ours takes per run
// against the outside reference, as a ratio; with repetitions, of the fastest
// repetition of each.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.run_type != Run::RT_Iteration) continue;
      const auto [entry, first] = times_.emplace(run.benchmark_name(), run.GetAdjustedRealTime());
      if (!first && run.GetAdjustedRealTime() < entry->second) entry->second = run.GetAdjustedRealTime();
    }
    ConsoleReporter::ReportRuns(runs);
  }

  void PrintRatio(const std::string& ours, const std::string& reference) const {
    const auto a = times_.find(ours);
    const auto b = times_.find(reference);
    if (a == times_.end() || b == times_.end() || b->second <= 0) return;
    std::printf("ratio %s / %s: %.2f\n", ours.c_str(), reference.c_str(), a->second / b->second);
  }

 private:
  std::map<std::string, double> times_;
};

inline int RunWithRatio(int argc, char** argv, const std::string& ours, const std::string& reference) {
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintRatio(ours, reference);
  benchmark::Shutdown();
  return 0;
}
