#pragma once

#include <cstdint>
#include <string>

namespace Kite {

// Processor time-stamp counts per second, measured once (never below 1).
std::int64_t CpuCyclesPerSecond();

// Measures the time between Begin and End in processor cycles, with a table of
// named sections fed by begin and end events, and formats a text report.
// Process-wide; used from the main thread.
class SectionProfiler {
 public:
  // Clears the sections and starts the clock; active unless stayIdle.
  static void Begin(bool stayIdle);
  static void End();
  static bool IsActive();
  static std::string Report();

  // Queues a section event taken at the given time-stamp count; events are
  // applied in order at End.
  static void RecordEvent(const std::string& section, std::uint64_t cycles, bool begin);
};

}  // namespace Kite
