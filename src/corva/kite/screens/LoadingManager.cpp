/*
 * Loads a resource group in slices driven by update: start begins the group, later updates load
 * resources until the slice's budget is used up, and the update after the end runs the completion
 * callback. Updates before start do nothing.
 */
#include "corva/kite/screens/LoadingManager.hpp"

#include "corva/Exception.hpp"

namespace corva::kite {

struct LoadingManager::Impl {
  ResourceGroupLoader& resources;
  std::function<void()> on_finished;
  int budget;
  std::string group;
  bool started = false;
  bool finished = false;
  bool notified = false;
};

LoadingManager::LoadingManager(ResourceGroupLoader& resources, const std::string& group,
                               std::function<void()> on_finished, int budget)
    : impl_(new Impl{resources, std::move(on_finished), budget, group}) {}

LoadingManager::~LoadingManager() = default;

void LoadingManager::start() {
  if (impl_->started) return;
  impl_->started = true;
  impl_->resources.begin_load(impl_->group);
}

void LoadingManager::update(std::uint64_t step) {
  Impl& impl = *impl_;
  if (impl.finished) {
    if (impl.on_finished && !impl.notified) {
      // Set before the call, so that an update made from inside the callback does not run it
      // again.
      impl.notified = true;
      impl.on_finished();
    }
    return;
  }
  if (!impl.started) return;
  const std::uint64_t budget = static_cast<std::uint32_t>(impl.budget);
  std::uint64_t spent = 0;
  do {
    // The slice adds up steps, not measured time: with a step of 20 and a budget of 50, spent goes
    // 20, 40, 60, so up to three resources load.
    spent += step;
    if (impl.resources.loaded_count() == impl.resources.total_count()) {
      impl.finished = true;
      return;
    }
    try {
      // The group can end before the counters meet: records loaded before
      // are counted in the total but never loaded again.
      if (!impl.resources.load_next()) {
        impl.finished = true;
        return;
      }
    } catch (...) {
      // Whatever was thrown, the caller gets a runtime error with the loader's own text.
      raise_runtime_error(CORVA_HERE, impl.resources.error_text().c_str());
    }
  } while (spent < budget);
}

float LoadingManager::progress() const {
  if (impl_->finished) return 1.0f;
  const int total = impl_->resources.total_count();
  // A group without resources has nothing left to wait for: complete.
  if (total == 0) return 1.0f;
  return static_cast<float>(impl_->resources.loaded_count()) / static_cast<float>(total);
}

}  // namespace corva::kite
