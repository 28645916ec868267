#pragma once

#include <functional>
#include <memory>

namespace corva::tidewell::gui {

// Runs any number of jobs off the game thread, one after another in the
// order they were started (one worker runs the queue and ends when it is
// empty), and runs each finished job's completion callback on the game
// thread, in that order, from update. With threads disabled a job runs
// inside start. A job that raises is logged and completes all the same.
// Every call on the game thread.
class AsyncFunctionsManager {
 public:
  using Function = std::function<void()>;

  AsyncFunctionsManager();
  // Drops the jobs that have not started, waits for the running one; no
  // callback runs.
  ~AsyncFunctionsManager();
  AsyncFunctionsManager(const AsyncFunctionsManager&) = delete;
  AsyncFunctionsManager& operator=(const AsyncFunctionsManager&) = delete;

  // Never refused. A worker that cannot start raises SystemException; the
  // job is then dropped.
  void start(Function job, Function callback);

  // Runs the callbacks of the jobs finished so far; never waits for a job.
  // dt is not used.
  void update(float dt);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace corva::tidewell::gui
