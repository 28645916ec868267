#pragma once

#include <cstdint>

namespace corva {

// A stopwatch over the performance counter (the millisecond tick count when
// the machine has no performance counter), started when made. One thread
// owns it.
class Timer {
 public:
  Timer() { restart(); }

  // The performance counter's counts per second; 1000 without one, so that
  // the tick count converts correctly.
  static std::uint64_t frequency();
  // The clock the timers read, in counts.
  static std::uint64_t now();

  // Starts again at now + offset counts and runs.
  void restart(std::int64_t offset = 0);

  // Counts since the start, paused or not.
  std::uint64_t elapsed_counts() const;
  // Whole milliseconds since the start; the frozen value while paused.
  std::uint64_t elapsed_ms() const;
  std::uint64_t milliseconds() const { return elapsed_ms(); }

  // Makes the timer read t counts from now on; leaves it paused or running.
  void set_elapsed(std::uint64_t t);

  // Freezes the elapsed value; nothing when already paused.
  void pause();
  // Runs on from the frozen value; nothing when running.
  void resume();
  bool is_paused() const { return paused_; }

 private:
  std::uint64_t start_ = 0;
  std::uint64_t frozen_ = 0;
  bool paused_ = false;
};

}  // namespace corva
