#pragma once

#include <cstdint>

namespace Kite {

// A stopwatch over the performance counter. A stopped timer keeps its last value.
class MillisecondTimer {
 public:
  void Start();
  void Stop();
  // Milliseconds since Start; while running the value is brought up to date first.
  double Elapsed();

 private:
  void Update();

  std::int64_t start = 0;
  double elapsed = 0.0;
  bool running = false;
};

// The process-wide timer that paces the frame-rate display.
extern MillisecondTimer gFrameRateTimer;

}  // namespace Kite
