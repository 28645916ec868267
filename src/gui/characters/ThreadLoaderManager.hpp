#pragma once

#include <functional>
#include <memory>
#include <string>

namespace corva::kite::a3d {
class Animation;
}

namespace corva::tidewell::gui {

// Runs one slow job at a time off the game thread: a function (a callback
// job) or the load of one ".a3d" file kept out of the skin's cache (an
// animation job). A finished job's completion callback runs on the game
// thread, in the next update. A request made while a job is current (running,
// or finished and not yet taken by update) is refused. With threads disabled
// the job runs inside the start call; its callback still waits for update.
// A job that raises is logged and completes all the same (an animation job
// with an empty animation), so that its owner never waits for ever.
// Every call on the game thread.
class ThreadLoaderManager {
 public:
  using Job = std::function<void()>;
  using Callback = std::function<void()>;
  using AnimationCallback = std::function<void(std::shared_ptr<kite::a3d::Animation>)>;

  // The id names the manager in log lines only.
  explicit ThreadLoaderManager(const std::string& id);
  // Waits for a running job; no callback runs.
  ~ThreadLoaderManager();
  ThreadLoaderManager(const ThreadLoaderManager&) = delete;
  ThreadLoaderManager& operator=(const ThreadLoaderManager&) = delete;

  // Each answers whether the job was accepted: false while a job is current.
  // A thread that cannot start raises SystemException, and the manager stays
  // free for the next request.
  bool start_callback_job(Job job, Callback callback);
  bool start_animation3d_job(const std::string& path, AnimationCallback animation_callback);

  // Whether a job is current, so that a request would be refused.
  bool is_busy() const;

  // Takes a finished job and runs its callback; the callback may start the
  // next job. dt is not used.
  void update(float dt);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace corva::tidewell::gui
