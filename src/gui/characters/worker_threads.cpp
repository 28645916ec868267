#include "gui/characters/worker_threads.hpp"

#include <atomic>
#include <chrono>
#include <exception>
#include <memory>
#include <ostream>
#include <thread>

#include "corva/LogChannel.hpp"
#include "corva/kite/config_keys.hpp"

namespace corva::tidewell::gui {

namespace {

constexpr unsigned worker_stack_size = 1024 * 1024;

// A new thread starts on the processor of the thread that made it, and stays
// there until the scheduler moves it: at the game thread's own priority a
// loading job would take turns with the frames. Below it, a frame always
// comes first; a job on a processor of its own still runs at full speed.
constexpr int worker_priority = platform::THREAD_PRIORITY_LOWEST;

LogChannel error_channel("Main.WorkerThreads", log_channel_error, 0);

// Counted on the game thread before the worker exists, so that no wait can
// begin between a start and its worker's first moment.
std::atomic<int> running_workers{0};

struct WorkerStart {
  Thread::Routine routine;
  void* argument;
};

unsigned run_counted(void* start) {
  const std::unique_ptr<WorkerStart> owned(static_cast<WorkerStart*>(start));
  const unsigned result = owned->routine(owned->argument);
  running_workers.fetch_sub(1, std::memory_order_release);
  return result;
}

}  // namespace

bool threads_enabled() { return kite::config_keys::debug_threads_enabled.value(); }

void start_worker(Thread& thread, Thread::Routine routine, void* argument) {
  // Held until its priority is set, so that not even its first moments on
  // the game thread's processor come before a frame.
  auto start = std::make_unique<WorkerStart>(WorkerStart{routine, argument});
  running_workers.fetch_add(1, std::memory_order_relaxed);
  try {
    thread.create(nullptr, worker_stack_size, &run_counted, start.get(), platform::CREATE_SUSPENDED);
  } catch (...) {
    running_workers.fetch_sub(1, std::memory_order_relaxed);
    throw;
  }
  start.release();  // the worker frees it
  try {
    thread.set_priority(worker_priority);
  } catch (const std::exception& failure) {
    error_channel << "Cannot set a worker's priority: " << failure.what() << std::endl;
  }
  platform::resume_thread(thread.handle());
}

bool wait_for_workers(int timeout_ms) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
  while (running_workers.load(std::memory_order_acquire) > 0) {
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

bool run_guarded(const std::function<void()>& job, LogChannel& channel, const std::string& label) {
  try {
    if (job) job();
    return true;
  } catch (const std::exception& failure) {
    channel << label << " failed: " << failure.what() << std::endl;
  } catch (...) {
    channel << label << " failed with an unknown exception" << std::endl;
  }
  return false;
}

}  // namespace corva::tidewell::gui
