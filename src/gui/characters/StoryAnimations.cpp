/*
 * Loads animations by file path through a background loader, one job after another, and keeps the
 * results until they are unloaded. A request goes into loading and to the back of waiting;
 * start_waiting_loads hands the front path to the loader, and on_loaded moves it from loading to
 * loaded. Both load and update try the queue, so a path refused by the loader is offered again
 * later.
 */
#include "gui/characters/StoryAnimations.hpp"

#include <deque>
#include <map>
#include <ostream>
#include <set>
#include <utility>

#include "animation/Animation.hpp"
#include "corva/LogChannel.hpp"
#include "gui/characters/ThreadLoaderManager.hpp"

namespace corva::tidewell::gui {

namespace {

LogChannel channel("Gui.StoryAnimations", log_channel_info, 0);

std::unique_ptr<StoryAnimations> the_instance;

}  // namespace

struct StoryAnimations::Impl {
  std::map<std::string, std::shared_ptr<kite::a3d::Animation>> loaded;
  // Requested and not completed: the one loading now and those waiting.
  std::set<std::string> loading;
  std::deque<std::string> waiting;
  // Declared last so that it is destroyed first, while the containers its callbacks write to
  // through this still exist.
  ThreadLoaderManager manager{"story-animations"};

  void start_waiting_loads() {
    while (!waiting.empty()) {
      const std::string path = waiting.front();
      if (!manager.start_animation3d_job(
              path, [this, path](std::shared_ptr<kite::a3d::Animation> animation) { on_loaded(path, animation); })) {
        // The refused path stays at the front, which keeps the order of requests.
        return;
      }
      waiting.pop_front();
    }
  }

  void on_loaded(const std::string& path, const std::shared_ptr<kite::a3d::Animation>& animation) {
    // A null result is stored too, so load does not try that file again until unload has erased
    // the entry.
    loaded.emplace(path, animation);
    loading.erase(path);
    channel << "Story animation " << path << " loaded" << std::endl;
  }
};

void StoryAnimations::create() {
  // The previous instance goes after the new one is in place.
  const std::unique_ptr<StoryAnimations> previous =
      std::exchange(the_instance, std::unique_ptr<StoryAnimations>(new StoryAnimations));
}

void StoryAnimations::destroy() { the_instance.reset(); }

StoryAnimations* StoryAnimations::instance() { return the_instance.get(); }

StoryAnimations::StoryAnimations() : impl_(std::make_unique<Impl>()) {}

StoryAnimations::~StoryAnimations() = default;

void StoryAnimations::load(const std::string& path) {
  if (path.empty() || is_loaded(path) || is_loading(path)) return;
  channel << "Loading story animation: " << path << std::endl;
  impl_->loading.insert(path);
  impl_->waiting.push_back(path);
  impl_->start_waiting_loads();
}

void StoryAnimations::update(float dt) {
  impl_->manager.update(dt);
  impl_->start_waiting_loads();
}

bool StoryAnimations::is_loaded(const std::string& path) const { return impl_->loaded.count(path) != 0; }

bool StoryAnimations::is_loading(const std::string& path) const { return impl_->loading.count(path) != 0; }

std::shared_ptr<kite::a3d::Animation> StoryAnimations::animation(const std::string& path) const {
  const auto found = impl_->loaded.find(path);
  return found != impl_->loaded.end() ? found->second : nullptr;
}

// Cancels nothing: a path still loading enters loaded later. Shared pointers already handed out
// keep their animation alive.
void StoryAnimations::unload(const std::string& path) {
  impl_->loaded.erase(path);
  channel << "Story animation " << path << " unloaded" << std::endl;
}

}  // namespace corva::tidewell::gui
