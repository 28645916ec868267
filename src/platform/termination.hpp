#pragma once

namespace platform {

// Turns the polite stop signals (SIGTERM, SIGINT, SIGHUP) into a request that
// the main loop reads, so that a program stopped from outside still shuts
// down in order and saves what it keeps.
void catch_termination_signals();
// Whether a stop signal has arrived since catch_termination_signals.
bool termination_requested();

// While a box is shown, the process that draws it (SDL draws a box in a child
// process of its own) ends with a stop signal too, so the box closes and the
// program goes on to shut down in order. Every child forked while the watch
// lasts leaves the stop signals to their default and tells the handler its
// id; one forked after a stop signal ends at once. Main thread only.
class BoxChildWatch {
 public:
  BoxChildWatch();
  ~BoxChildWatch();
  BoxChildWatch(const BoxChildWatch&) = delete;
  BoxChildWatch& operator=(const BoxChildWatch&) = delete;
};

}  // namespace platform
