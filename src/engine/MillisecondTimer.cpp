/*
 * Converts performance counter ticks to milliseconds: Start takes the reference reading, and Stop
 * and Elapsed refresh the value through Update while the timer runs.
 */
#include "engine/MillisecondTimer.hpp"

#include "engine/performance_counter.hpp"

namespace Kite {

MillisecondTimer gFrameRateTimer;

void MillisecondTimer::Start() {
  running = true;
  start = ReadPerformanceCounter();
}

void MillisecondTimer::Update() {
  const std::int64_t frequency = PerformanceFrequency();
  // 50,000 ticks at 10,000,000 per second give 5 ms; a frequency of 0 gives 0.
  elapsed = frequency > 0 ? static_cast<double>(ReadPerformanceCounter() - start) * 1000.0 / static_cast<double>(frequency)
                          : 0.0;
}

void MillisecondTimer::Stop() {
  if (!running) return;
  Update();
  running = false;
}

double MillisecondTimer::Elapsed() {
  if (running) Update();
  return elapsed;
}

}  // namespace Kite
