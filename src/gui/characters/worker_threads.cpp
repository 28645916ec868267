#include "gui/characters/worker_threads.hpp"

#include <exception>
#include <ostream>

#include "corva/LogChannel.hpp"
#include "corva/kite/config_keys.hpp"

namespace corva::tidewell::gui {

namespace {

constexpr unsigned worker_stack_size = 1024 * 1024;

LogChannel error_channel("Main.WorkerThreads", log_channel_error, 0);

}  // namespace

bool threads_enabled() { return kite::config_keys::debug_threads_enabled.value(); }

void start_worker(Thread& thread, Thread::Routine routine, void* argument) {
  thread.create(nullptr, worker_stack_size, routine, argument, 0);
  try {
    thread.set_priority(platform::THREAD_PRIORITY_NORMAL);
  } catch (const std::exception& failure) {
    error_channel << "Cannot set a worker's priority: " << failure.what() << std::endl;
  }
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
