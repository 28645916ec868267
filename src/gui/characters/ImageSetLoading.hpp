#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "corva/Mutex.hpp"
#include "gui/characters/ThreadLoaderManager.hpp"

namespace corva {
class LogChannel;
}

namespace corva::tidewell::gui {

// What a character image set keeps of its loading: the job manager that
// runs its one load at a time, the flags that readiness polls read without
// waiting for the set's lock, a load asked for while one runs, and the error
// of a load that failed. A failed load is never published (the set stays not
// loaded) and never leaves the set loading, so the game neither shows half a
// set nor waits for ever; the error stays until the next load starts.
// Every call on the game thread.
class ImageSetLoading {
 public:
  using Step = std::function<void()>;

  // prepare fills the set's queue on the game thread, load is the job; both
  // run under the set's lock and may raise, which fails the load with the
  // message. Failures are written to the channel.
  ImageSetLoading(const std::string& loader_id, Mutex& set_lock, LogChannel& error_channel, Step prepare,
                  Step load);
  // Waits for a running job; its completion is dropped.
  ~ImageSetLoading();
  ImageSetLoading(const ImageSetLoading&) = delete;
  ImageSetLoading& operator=(const ImageSetLoading&) = delete;

  // Starts a load; while one runs, another is started once it has been
  // handed over.
  void start();
  // Starts a load unless one runs or one has succeeded.
  void start_once();
  // Hands a finished load over, then starts a load asked for meanwhile.
  void update(float dt);

  bool is_loaded() const { return loaded_.load(std::memory_order_acquire); }
  bool is_loading() const { return loading_.load(std::memory_order_acquire); }
  const std::string& error() const { return error_; }

 private:
  void begin();
  void finish(const std::string& failure);

  std::string loader_id_;
  Mutex& set_lock_;
  LogChannel& error_channel_;
  Step prepare_;
  Step load_;
  std::atomic<bool> loaded_{false};
  std::atomic<bool> loading_{false};
  bool reload_requested_ = false;
  std::string error_;
  // Last, so that it is destroyed first: its worker may still use the set.
  ThreadLoaderManager manager_;
};

// Puts the fresh instance of a set in its slot under the set's lock, and
// destroys the previous one only after the lock is left: the previous one's
// loading job takes that lock, and the destruction waits for the job.
template <class Set>
void replace_instance(std::unique_ptr<Set>& slot, std::unique_ptr<Set> fresh, Mutex& set_lock) {
  std::unique_ptr<Set> previous;
  {
    const Mutex::Lock hold(set_lock);
    previous = std::exchange(slot, std::move(fresh));
  }
}

}  // namespace corva::tidewell::gui
