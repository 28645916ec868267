/*
 * Measures how long named sections run, in time-stamp counts turned into milliseconds. RecordEvent
 * only appends to a list, so little work is done inside the measured code; End replays the list
 * into per-section totals, and Report formats them. The order is Begin, the events, End, then
 * Report. All of it works on one process-wide state, so runs cannot overlap.
 */
#include "engine/SectionProfiler.hpp"

#include <map>
#include <vector>

#include "engine/performance_counter.hpp"
#include "engine/string_utilities.hpp"

namespace Kite {
namespace {

struct SectionEvent {
  std::string section;
  std::uint64_t cycles = 0;
  bool begin = false;
};

struct Section {
  std::uint64_t startCycles = 0;
  std::uint64_t totalCycles = 0;
  double totalMilliseconds = 0.0;
  double longest = 0.0;  // cycles until End converts it to milliseconds
  int depth = 0;
  int calls = 0;
};

struct ProfilerState {
  bool active = false;
  std::uint64_t start = 0;
  std::uint64_t overhead = 0;
  double totalTime = 0.0;
  std::vector<SectionEvent> events;
  std::map<std::string, Section> sections;
};

ProfilerState& State() {
  static ProfilerState state;
  return state;
}

// Zero until the first CpuCyclesPerSecond call.
std::int64_t cachedCyclesPerSecond = 0;

// A performance counter that stops moving for this many readings is taken as
// broken, so that the measurement cannot spin for ever.
constexpr int stalledReadings = 1000000;

// Time-stamp counts during one hundredth of a second of the performance counter, times 100.
std::int64_t MeasureCpuCycles() {
  const std::int64_t frequency = PerformanceFrequency();
  if (frequency <= 0) return 0;
  const std::int64_t target = ReadPerformanceCounter() + frequency / 100;
  const std::uint64_t first = ReadTimeStampCounter();
  std::int64_t last = 0;
  int stalled = 0;
  for (std::int64_t now; (now = ReadPerformanceCounter()) < target;) {
    // Only consecutive equal readings count as a stall; any movement restarts the tally.
    stalled = now == last ? stalled + 1 : 0;
    if (stalled == stalledReadings) return 0;
    last = now;
  }
  // 30,000,000 counts in the hundredth of a second make 3,000,000,000 a second.
  return static_cast<std::int64_t>(ReadTimeStampCounter() - first) * 100;
}

void ProcessEvents(ProfilerState& state) {
  const std::uint64_t processingStart = ReadTimeStampCounter();
  for (const SectionEvent& event : state.events) {
    if (event.begin) {
      Section& section = state.sections[event.section];
      ++section.calls;
      // Only the outermost begin starts the clock, so recursion is not timed twice: begins at 100
      // and 150 with ends at 180 and 300 give two calls and 200 cycles.
      if (++section.depth == 1) section.startCycles = event.cycles;
      continue;
    }
    auto found = state.sections.find(event.section);
    // An end whose section has not begun in this run is dropped.
    if (found == state.sections.end()) continue;
    Section& section = found->second;
    if (--section.depth != 0) continue;
    const std::uint64_t spent = event.cycles - section.startCycles;
    section.totalCycles += spent;
    if (static_cast<double>(spent) > section.longest) section.longest = static_cast<double>(spent);
  }
  state.events.clear();
  state.overhead += ReadTimeStampCounter() - processingStart;
}

}  // namespace

std::int64_t CpuCyclesPerSecond() {
  if (cachedCyclesPerSecond <= 0) {
    cachedCyclesPerSecond = MeasureCpuCycles();
    // A failed measurement is stored as 1, which keeps the rate a valid divisor and stops the busy
    // wait from running again.
    if (cachedCyclesPerSecond <= 0) cachedCyclesPerSecond = 1;
  }
  return cachedCyclesPerSecond;
}

void SectionProfiler::Begin(bool stayIdle) {
  ProfilerState& state = State();
  state.sections.clear();
  state.events.clear();
  state.overhead = 0;
  // stayIdle only withholds the flag; a profiler already active stays so.
  if (!stayIdle) state.active = true;
  state.start = ReadTimeStampCounter();
}

void SectionProfiler::End() {
  ProfilerState& state = State();
  const std::uint64_t end = ReadTimeStampCounter();
  ProcessEvents(state);
  state.active = false;
  const double rate = static_cast<double>(CpuCyclesPerSecond());
  const auto measured = static_cast<std::int64_t>(end - state.start - state.overhead);
  state.totalTime = static_cast<double>(measured) * 1000.0 / rate;
  for (auto& [name, section] : state.sections) {
    section.totalMilliseconds = static_cast<double>(section.totalCycles) * 1000.0 / rate;
    // Converted in place, so each End needs its own Begin, which clears the sections.
    section.longest = section.longest * 1000.0 / rate;
  }
}

bool SectionProfiler::IsActive() { return State().active; }

// Does not look at the active flag; asking IsActive first is up to the caller.
void SectionProfiler::RecordEvent(const std::string& section, std::uint64_t cycles, bool begin) {
  State().events.push_back({section, cycles, begin});
}

std::string SectionProfiler::Report() {
  const ProfilerState& state = State();
  std::string report = FormatString("Total Time: %.2f\n", state.totalTime);
  // Sections come in name order. A section includes the time of those nested in it, so the shares
  // can add up to more than 100.
  for (const auto& [name, section] : state.sections) {
    const double share = section.totalMilliseconds / state.totalTime * 100.0;
    const double average = section.calls ? section.totalMilliseconds / section.calls : 0.0;
    report += FormatString("%s (%d calls, %%%.2f time): %.2f (%.2f avg, %.2f longest)\n", name.c_str(),
                           section.calls, share, section.totalMilliseconds, average, section.longest);
  }
  return report;
}

}  // namespace Kite
