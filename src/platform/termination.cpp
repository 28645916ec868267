#include "platform/termination.hpp"

#include <csignal>

#include <atomic>

namespace platform {

namespace {

// Lock-free, so the handler may set it.
std::atomic<bool> requested{false};
static_assert(std::atomic<bool>::is_always_lock_free);

extern "C" void on_termination_signal(int) { requested.store(true, std::memory_order_relaxed); }

}  // namespace

void catch_termination_signals() {
  struct sigaction action {};
  action.sa_handler = on_termination_signal;
  sigemptyset(&action.sa_mask);
  for (const int signal : {SIGTERM, SIGINT, SIGHUP}) sigaction(signal, &action, nullptr);
}

bool termination_requested() { return requested.load(std::memory_order_relaxed); }

}  // namespace platform
