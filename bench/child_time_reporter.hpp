#pragma once

#include <vector>

#include "ratio_reporter.hpp"

// Compares the children's processor times, which the runs report as their
// manual time: the benchmark process itself only waits.
class ChildTimeReporter : public RatioReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    std::vector<Run> children = runs;
    for (Run& run : children) run.cpu_accumulated_time = run.real_accumulated_time;
    RatioReporter::ReportRuns(children);
  }
};
