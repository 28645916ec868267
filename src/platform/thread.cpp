#include "platform/thread.hpp"

#include <pthread.h>
#include <sched.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>


namespace platform {

namespace {

// What the thread and its handle share; it outlives whichever ends first.
struct ThreadControl {
  std::mutex mutex;
  std::condition_variable changed;
  bool released = false;  // the start gate is open
  bool running = false;   // the thread has reached the gate and knows its id
  bool finished = false;  // the routine has returned
  pid_t tid = 0;
};

struct ThreadStart {
  ThreadRoutine routine;
  void* argument;
  std::shared_ptr<ThreadControl> control;
};

void* run_thread(void* start_pointer) {
  const std::unique_ptr<ThreadStart> start(static_cast<ThreadStart*>(start_pointer));
  ThreadControl& control = *start->control;
  {
    std::unique_lock lock(control.mutex);
    control.tid = gettid();
    control.running = true;
    control.changed.notify_all();
    control.changed.wait(lock, [&] { return control.released; });
  }
  start->routine(start->argument);
  {
    std::lock_guard lock(control.mutex);
    control.finished = true;
  }
  control.changed.notify_all();
  return nullptr;
}

std::size_t thread_stack_size(std::size_t requested) {
  const auto page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
  const std::size_t rounded = (requested + page - 1) / page * page;
  return std::max<std::size_t>(rounded, PTHREAD_STACK_MIN);
}

// The thread's last error is errno, as for every other system call.
bool fail(int code) {
  errno = code;
  return false;
}

// The nice value that stands for a priority; false for a value the design
// does not know.
bool nice_for_priority(int priority, int& nice) {
  switch (priority) {
    case THREAD_PRIORITY_IDLE: nice = 19; return true;
    case THREAD_PRIORITY_LOWEST: nice = 10; return true;
    case THREAD_PRIORITY_BELOW_NORMAL: nice = 5; return true;
    case THREAD_PRIORITY_NORMAL: nice = 0; return true;
    case THREAD_PRIORITY_ABOVE_NORMAL: nice = -5; return true;
    case THREAD_PRIORITY_HIGHEST: nice = -10; return true;
    case THREAD_PRIORITY_TIME_CRITICAL: nice = -20; return true;
    default: return false;
  }
}

}  // namespace

struct ThreadObject {
  pthread_t thread{};
  std::shared_ptr<ThreadControl> control;
  bool joined = false;
};

namespace {

std::atomic<unsigned> failing_thread_starts{0};

// Takes one of the injected failures, if any is left.
bool take_injected_failure() {
  unsigned left = failing_thread_starts.load();
  while (left > 0 && !failing_thread_starts.compare_exchange_weak(left, left - 1)) {
  }
  return left > 0;
}

}  // namespace

void fail_next_thread_starts(unsigned count) { failing_thread_starts.store(count); }

ThreadHandle begin_thread(std::size_t stack_size, ThreadRoutine routine, void* argument, int flags, unsigned* id) {
  if (take_injected_failure()) {
    fail(EAGAIN);
    return nullptr;
  }
  pthread_attr_t attributes;
  pthread_attr_init(&attributes);
  int result = stack_size == 0 ? 0 : pthread_attr_setstacksize(&attributes, thread_stack_size(stack_size));

  auto object = std::make_unique<ThreadObject>();
  object->control = std::make_shared<ThreadControl>();
  object->control->released = (flags & CREATE_SUSPENDED) == 0;
  auto start = std::make_unique<ThreadStart>(ThreadStart{routine, argument, object->control});
  if (result == 0) result = pthread_create(&object->thread, &attributes, run_thread, start.get());
  pthread_attr_destroy(&attributes);
  if (result != 0) {
    fail(result);
    return nullptr;
  }
  start.release();  // the thread owns it now

  ThreadControl& control = *object->control;
  std::unique_lock lock(control.mutex);
  control.changed.wait(lock, [&] { return control.running; });
  if (id != nullptr) *id = static_cast<unsigned>(control.tid);
  return object.release();
}

bool resume_thread(ThreadHandle thread) {
  if (thread == nullptr) return fail(EBADF);
  {
    std::lock_guard lock(thread->control->mutex);
    thread->control->released = true;
  }
  thread->control->changed.notify_all();
  return true;
}

WaitResult wait_for_thread(ThreadHandle thread, std::uint32_t timeout_ms) {
  if (thread == nullptr) {
    fail(EBADF);
    return WaitResult::failed;
  }
  ThreadControl& control = *thread->control;
  {
    std::unique_lock lock(control.mutex);
    const auto finished = [&] { return control.finished; };
    if (timeout_ms == INFINITE) {
      control.changed.wait(lock, finished);
    } else if (!control.changed.wait_for(lock, std::chrono::milliseconds(timeout_ms), finished)) {
      return WaitResult::timeout;
    }
  }
  // The routine has returned; joining lets the thread's own clean-up finish.
  if (!thread->joined) {
    pthread_join(thread->thread, nullptr);
    thread->joined = true;
  }
  return WaitResult::signaled;
}

bool close_thread_handle(ThreadHandle thread) {
  if (thread == nullptr) return fail(EBADF);
  if (!thread->joined) pthread_detach(thread->thread);
  delete thread;
  return true;
}

bool set_thread_priority(ThreadHandle thread, int priority) {
  if (thread == nullptr) return fail(EBADF);
  int nice = 0;
  if (!nice_for_priority(priority, nice)) return fail(EINVAL);
  std::lock_guard lock(thread->control->mutex);
  // Best effort: raising a priority needs a privilege the game does not have,
  // and the thread runs correctly without it.
  if (!thread->control->finished) setpriority(PRIO_PROCESS, static_cast<id_t>(thread->control->tid), nice);
  return true;
}

bool set_thread_affinity(ThreadHandle thread, std::uint32_t mask) {
  if (thread == nullptr) return fail(EBADF);
  if (thread->joined) return fail(ESRCH);
  cpu_set_t processors;
  CPU_ZERO(&processors);
  for (unsigned bit = 0; bit < 32; ++bit) {
    if ((mask >> bit) & 1u) CPU_SET(bit, &processors);
  }
  if (CPU_COUNT(&processors) == 0) return fail(EINVAL);
  const int result = pthread_setaffinity_np(thread->thread, sizeof processors, &processors);
  return result == 0 || fail(result);
}

unsigned current_thread_id() { return static_cast<unsigned>(gettid()); }

namespace {
// What the calling thread asked for last: the scheduler may not have granted
// it, but the request is what a caller saves and restores.
thread_local int requested_priority = THREAD_PRIORITY_NORMAL;
}  // namespace

bool set_current_thread_priority(int priority) {
  int nice = 0;
  if (!nice_for_priority(priority, nice)) return fail(EINVAL);
  requested_priority = priority;
  // Best effort, as for set_thread_priority.
  setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), nice);
  return true;
}

int current_thread_priority() { return requested_priority; }

void sleep_ms(std::uint32_t milliseconds) { std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds)); }

}  // namespace platform
