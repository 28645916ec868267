#pragma once

namespace platform {

// Turns the polite stop signals (SIGTERM, SIGINT, SIGHUP) into a request that
// the main loop reads, so that a program stopped from outside still shuts
// down in order and saves what it keeps.
void catch_termination_signals();
// Whether a stop signal has arrived since catch_termination_signals.
bool termination_requested();

}  // namespace platform
