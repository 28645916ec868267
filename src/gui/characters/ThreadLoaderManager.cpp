#include "gui/characters/ThreadLoaderManager.hpp"

#include <atomic>
#include <ostream>

#include "animation/Animation.hpp"
#include "corva/LogChannel.hpp"
#include "corva/Thread.hpp"
#include "corva/Timer.hpp"
#include "corva/kite/gui/Skin.hpp"
#include "gui/characters/worker_threads.hpp"

namespace corva::tidewell::gui {

namespace {

LogChannel channel("Main.ThreadLoaderManager", log_channel_info, 0);
LogChannel error_channel("Main.ThreadLoaderManager", log_channel_error, 0);

// One job. The game thread writes every field before the job starts; the
// worker then writes the animation and last sets finished, which publishes
// the animation to the game thread. The worker holds its own reference, so
// the record outlives everything the worker does, and keeps its own copy of
// the manager's id for its log lines.
struct ThreadInfo {
  const char* procedure = "";
  std::string id;
  ThreadLoaderManager::Job job;
  ThreadLoaderManager::Callback callback;
  ThreadLoaderManager::AnimationCallback animation_callback;
  std::shared_ptr<kite::a3d::Animation> animation;
  std::atomic<bool> finished{false};
};

// The worker procedure; argument is a heap copy of the job's pointer, which
// the procedure frees.
unsigned run_job(void* argument) {
  const std::unique_ptr<std::shared_ptr<ThreadInfo>> owned(static_cast<std::shared_ptr<ThreadInfo>*>(argument));
  ThreadInfo& info = **owned;
  const Timer timer;
  channel << "Entering in " << info.procedure << ", id = " << info.id << std::endl;
  run_guarded(info.job, error_channel, std::string(info.procedure) + ", id = " + info.id);
  channel << "!!!!!!!!!! " << info.procedure << ", id = " << info.id << ", time: " << timer.elapsed_ms() << "ms"
          << std::endl;
  channel << "Leaving " << info.procedure << ", id = " << info.id << ", time: " << timer.elapsed_ms() << "ms"
          << std::endl;
  // Last: from here the worker only returns, so the game thread that joins
  // it at the next start waits for nothing else.
  info.finished.store(true, std::memory_order_release);
  return 0;
}

// Kept out of the skin's cache: the owner of the callback holds the only
// lasting reference.
std::shared_ptr<kite::a3d::Animation> load_uncached_animation(const std::string& path) {
  kite::Skin* skin = kite::properties_skin();
  return skin != nullptr ? skin->get_a3d_animation(path, true) : nullptr;
}

}  // namespace

struct ThreadLoaderManager::Impl {
  std::string id;
  std::shared_ptr<ThreadInfo> current;
  Thread worker;

  bool start(const std::shared_ptr<ThreadInfo>& info) {
    if (current) return false;
    info->id = id;
    current = info;
    auto argument = std::make_unique<std::shared_ptr<ThreadInfo>>(info);
    if (!threads_enabled()) {
      run_job(argument.release());
      return true;
    }
    try {
      start_worker(worker, &run_job, argument.get());
    } catch (...) {
      current.reset();
      throw;
    }
    argument.release();  // the worker frees it
    return true;
  }

  // The finished job, taken out so that its callback may start the next one.
  std::shared_ptr<ThreadInfo> take_finished_job() {
    if (!current || !current->finished.load(std::memory_order_acquire)) return nullptr;
    std::shared_ptr<ThreadInfo> taken = std::move(current);
    current.reset();
    channel << "Remove thread" << std::endl;
    // The worker is joined when the next one starts (Thread::create waits for
    // it) or when the manager goes, never here: a worker not yet scheduled
    // to return would hold the frame.
    return taken;
  }

  void wait_termination() {
    if (worker.handle() != nullptr) worker.join();
    channel << "ThreadLoaderManager_Impl::wait_termination()" << std::endl;
  }
};

ThreadLoaderManager::ThreadLoaderManager(const std::string& id) : impl_(std::make_unique<Impl>()) { impl_->id = id; }

ThreadLoaderManager::~ThreadLoaderManager() { impl_->wait_termination(); }

bool ThreadLoaderManager::start_callback_job(Job job, Callback callback) {
  if (impl_->current) return false;
  auto info = std::make_shared<ThreadInfo>();
  info->procedure = "do_callback_thread";
  info->job = std::move(job);
  info->callback = std::move(callback);
  return impl_->start(info);
}

bool ThreadLoaderManager::start_animation3d_job(const std::string& path, AnimationCallback animation_callback) {
  if (impl_->current) return false;
  auto info = std::make_shared<ThreadInfo>();
  info->procedure = "do_animation3d_thread";
  ThreadInfo* record = info.get();
  info->job = [record, path] { record->animation = load_uncached_animation(path); };
  info->animation_callback = std::move(animation_callback);
  return impl_->start(info);
}

bool ThreadLoaderManager::is_busy() const { return impl_->current != nullptr; }

void ThreadLoaderManager::update(float) {
  const std::shared_ptr<ThreadInfo> terminated = impl_->take_finished_job();
  if (!terminated) return;
  if (terminated->callback) {
    terminated->callback();
  } else if (terminated->animation_callback) {
    terminated->animation_callback(terminated->animation);
  }
}

}  // namespace corva::tidewell::gui
