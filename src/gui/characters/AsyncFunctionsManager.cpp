/*
 * Moves each job from the waiting queue through a single worker thread to the finished queue, from
 * which update takes it to run its callback. The worker is started on demand and ends when nothing
 * is waiting; its running flag changes under the same lock as the queues, so start knows whether a
 * new worker is needed. With threads disabled, start runs the job itself, but the callback still
 * waits for the next update.
 */
#include "gui/characters/AsyncFunctionsManager.hpp"

#include <deque>
#include <ostream>
#include <utility>

#include "corva/LogChannel.hpp"
#include "corva/Mutex.hpp"
#include "corva/Thread.hpp"
#include "gui/characters/worker_threads.hpp"
#include "platform/thread.hpp"

namespace corva::tidewell::gui {

namespace {

LogChannel channel("Main.AsyncFunctionsManager", log_channel_info, 0);
LogChannel error_channel("Main.AsyncFunctionsManager", log_channel_error, 0);

struct AsyncJob {
  AsyncFunctionsManager::Function job;
  AsyncFunctionsManager::Function callback;
  // 0 until run has finished the job; used for the log alone.
  unsigned thread_id = 0;
};

}  // namespace

// The lock guards the two queues and the worker's running flag only; it is
// never held while a job runs, so update never waits for a load.
struct AsyncFunctionsManager::Impl {
  Mutex lock;
  std::deque<AsyncJob> waiting;
  std::deque<AsyncJob> finished;
  bool worker_running = false;
  bool stopping = false;
  Thread worker;  // touched by the game thread only

  static void run(AsyncJob& job) {
    run_guarded(job.job, error_channel, "Job");
    job.thread_id = platform::current_thread_id();
    channel << "Thread finished: " << job.thread_id << std::endl;
  }

  static unsigned thread_proc(void* argument) {
    auto& impl = *static_cast<Impl*>(argument);
    channel << "Thread started: " << platform::current_thread_id() << std::endl;
    while (true) {
      AsyncJob job;
      {
        const Mutex::Lock hold(impl.lock);
        // Testing the queue and clearing the flag under one lock leaves no job stranded: a start
        // before this has its job seen here, a start after it finds the flag down and launches a
        // new worker.
        if (impl.waiting.empty() || impl.stopping) {
          impl.worker_running = false;
          return 0;
        }
        job = std::move(impl.waiting.front());
        impl.waiting.pop_front();
      }
      run(job);
      const Mutex::Lock hold(impl.lock);
      impl.finished.push_back(std::move(job));
    }
  }

  void start_inline(AsyncJob job) {
    run(job);
    const Mutex::Lock hold(lock);
    finished.push_back(std::move(job));
  }

  void start_threaded(AsyncJob job) {
    {
      const Mutex::Lock hold(lock);
      waiting.push_back(std::move(job));
      if (worker_running) return;  // the running worker takes it in turn
      worker_running = true;
    }
    // Outside the lock, which the new thread needs before it can take its first job. The flag is
    // already up.
    try {
      start_worker(worker, &thread_proc, this);
    } catch (...) {
      // No worker runs, so the queue holds this job alone.
      const Mutex::Lock hold(lock);
      waiting.clear();
      worker_running = false;
      throw;
    }
  }
};

AsyncFunctionsManager::AsyncFunctionsManager() : impl_(std::make_unique<Impl>()) {}

AsyncFunctionsManager::~AsyncFunctionsManager() {
  {
    const Mutex::Lock hold(impl_->lock);
    impl_->stopping = true;
    impl_->waiting.clear();
  }
  // Joined after the lock is released, because the worker needs it to hand in its job and to see
  // stopping. The handle is null if no worker was ever started.
  if (impl_->worker.handle() != nullptr) impl_->worker.join();
}

void AsyncFunctionsManager::start(Function job, Function callback) {
  AsyncJob record{std::move(job), std::move(callback)};
  if (threads_enabled()) {
    impl_->start_threaded(std::move(record));
  } else {
    impl_->start_inline(std::move(record));
  }
}

void AsyncFunctionsManager::update(float) {
  std::deque<AsyncJob> done;
  {
    const Mutex::Lock hold(impl_->lock);
    // Emptying the queue first lets the callbacks run without the lock, so a callback may itself
    // call start; a job finished meanwhile gets its callback at the next update.
    done.swap(impl_->finished);
  }
  for (AsyncJob& job : done) {
    channel << "Thread removed from container: " << job.thread_id << std::endl;
    if (job.callback) job.callback();
  }
}

}  // namespace corva::tidewell::gui
