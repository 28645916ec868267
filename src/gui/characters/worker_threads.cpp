#include "gui/characters/worker_threads.hpp"

#include <exception>
#include <ostream>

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

}  // namespace

bool threads_enabled() { return kite::config_keys::debug_threads_enabled.value(); }

void start_worker(Thread& thread, Thread::Routine routine, void* argument) {
  // Held until its priority is set, so that not even its first moments on
  // the game thread's processor come before a frame.
  thread.create(nullptr, worker_stack_size, routine, argument, platform::CREATE_SUSPENDED);
  try {
    thread.set_priority(worker_priority);
  } catch (const std::exception& failure) {
    error_channel << "Cannot set a worker's priority: " << failure.what() << std::endl;
  }
  platform::resume_thread(thread.handle());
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
