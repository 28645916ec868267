#include "platform/termination.hpp"

#include <fcntl.h>
#include <pthread.h>
#include <sys/types.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <mutex>

namespace platform {

namespace {

constexpr int stop_signals[] = {SIGTERM, SIGINT, SIGHUP};

// Lock-free, so the handler may set and read them.
std::atomic<bool> requested{false};
static_assert(std::atomic<bool>::is_always_lock_free);
// Whether a BoxChildWatch lasts.
std::atomic<bool> watching{false};
// The pipe through which a box's child process gives its id, made by the
// first watch and kept open for the process's life, so that the handler
// never meets a descriptor being closed; -1 before.
std::atomic<int> child_ids_read{-1};
std::atomic<int> child_ids_write{-1};
static_assert(std::atomic<int>::is_always_lock_free);

// Takes every id waiting in the pipe and, when asked, ends that process.
void take_child_ids(bool end_them) {
  const int ids = child_ids_read.load(std::memory_order_relaxed);
  pid_t child = 0;
  while (ids >= 0 && ::read(ids, &child, sizeof child) == static_cast<ssize_t>(sizeof child))
    if (end_them) ::kill(child, SIGTERM);
}

// Only calls that are safe in a signal handler; the interrupted call's errno
// is kept (SDL retries its wait for the box on EINTR alone).
extern "C" void on_termination_signal(int) {
  const int saved_errno = errno;
  requested.store(true, std::memory_order_relaxed);
  take_child_ids(true);
  errno = saved_errno;
}

// Runs in the child right after a fork: only calls that are safe there.
extern "C" void on_fork_in_child() {
  if (!watching.load(std::memory_order_relaxed)) return;
  for (const int signal : stop_signals) ::signal(signal, SIG_DFL);
  if (requested.load(std::memory_order_relaxed)) ::_exit(1);
  const pid_t self = ::getpid();
  const int ids = child_ids_write.load(std::memory_order_relaxed);
  if (::write(ids, &self, sizeof self) != static_cast<ssize_t>(sizeof self)) ::_exit(1);
}

void make_child_ids_pipe() {
  int ids[2];
  if (::pipe2(ids, O_CLOEXEC | O_NONBLOCK) != 0) return;
  child_ids_write.store(ids[1]);
  child_ids_read.store(ids[0]);
  ::pthread_atfork(nullptr, nullptr, on_fork_in_child);
}

}  // namespace

void catch_termination_signals() {
  struct sigaction action {};
  action.sa_handler = on_termination_signal;
  sigemptyset(&action.sa_mask);
  for (const int signal : stop_signals) sigaction(signal, &action, nullptr);
}

bool termination_requested() { return requested.load(std::memory_order_relaxed); }

BoxChildWatch::BoxChildWatch() {
  static std::once_flag made;
  std::call_once(made, make_child_ids_pipe);
  watching.store(child_ids_read.load() >= 0);
}

// The ids of children that have ended are dropped, so that no later signal
// can reach a process that took one of them since.
BoxChildWatch::~BoxChildWatch() {
  watching.store(false);
  take_child_ids(false);
}

}  // namespace platform
