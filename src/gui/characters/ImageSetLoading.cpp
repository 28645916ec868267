/*
 * Runs the loads of an image set one at a time and keeps their flags and error. begin runs prepare
 * and starts the job under the set's lock, the job runs load under the same lock, and update lets
 * the manager deliver the completion, where finish settles the flags. Requests made during a load
 * share one flag, so several of them cause a single reload.
 */
#include "gui/characters/ImageSetLoading.hpp"

#include <exception>
#include <ostream>
#include <stdexcept>
#include <utility>

#include "corva/LogChannel.hpp"

namespace corva::tidewell::gui {

namespace {

// The failure's message, or empty when the step ran to its end.
std::string failure_of(const ImageSetLoading::Step& step) {
  try {
    step();
  } catch (const std::exception& failure) {
    return failure.what();
  } catch (...) {
    return "Unknown failure";
  }
  return {};
}

}  // namespace

ImageSetLoading::ImageSetLoading(const std::string& loader_id, Mutex& set_lock, LogChannel& error_channel,
                                 Step prepare, Step load)
    : loader_id_(loader_id),
      set_lock_(set_lock),
      error_channel_(error_channel),
      prepare_(std::move(prepare)),
      load_(std::move(load)),
      manager_(loader_id) {}

ImageSetLoading::~ImageSetLoading() = default;

void ImageSetLoading::start() {
  if (is_loading()) {
    reload_requested_ = true;
    return;
  }
  begin();
}

void ImageSetLoading::start_once() {
  if (is_loading() || is_loaded()) return;
  begin();
}

void ImageSetLoading::begin() {
  loading_.store(true, std::memory_order_release);
  loaded_.store(false, std::memory_order_release);
  error_.clear();
  // The job hands its own failure over: it is written before the manager
  // marks the job finished and read in the completion callback.
  auto job_failure = std::make_shared<std::string>();
  std::string failure;
  {
    // The job takes this lock too, so it cannot start loading before the queue is complete and
    // this block is left.
    const Mutex::Lock hold(set_lock_);
    failure = failure_of([&] {
      prepare_();
      const bool started = manager_.start_callback_job(
          [this, job_failure] {
            const Mutex::Lock job_hold(set_lock_);
            *job_failure = failure_of(load_);
          },
          [this, job_failure] { finish(*job_failure); });
      if (!started) throw std::logic_error("its previous job has not been handed over");
    });
  }
  // No job was started in this case and no completion will come, so the load is finished here;
  // otherwise is_loading would stay true.
  if (!failure.empty()) finish("Cannot start the load of " + loader_id_ + ": " + failure);
}

void ImageSetLoading::finish(const std::string& failure) {
  loading_.store(false, std::memory_order_release);
  if (!failure.empty()) {
    error_ = failure;
    error_channel_ << error_ << std::endl;
  }
  loaded_.store(failure.empty(), std::memory_order_release);
}

void ImageSetLoading::update(float dt) {
  if (is_loading()) manager_.update(dt);
  // Asked again because the manager's update may just have run finish; a waiting reload then
  // begins in the same call.
  if (is_loading() || !reload_requested_) return;
  reload_requested_ = false;
  begin();
}

}  // namespace corva::tidewell::gui
