#include "corva/kite/KiteVisualHoldersManager.hpp"

#include <algorithm>
#include <map>
#include <set>
#include <vector>

#include "corva/kite/KiteVisualHoldersEventListener.hpp"

namespace corva::kite {

class KiteVisualHoldersManager::Impl {
 public:
  // Pick priority order: the first holder whose rectangle contains a point is
  // the one picked there.
  std::vector<RectanglePropertyHolderBase*> holders;
  std::map<RectanglePropertyHolderBase*, std::set<std::shared_ptr<KiteVisualHoldersEventListener>>> listeners;
  bool enabled = false;
  bool ctrl_down = false;
};

namespace {
KiteVisualHoldersManager* process_instance = nullptr;
}

KiteVisualHoldersManager::KiteVisualHoldersManager() : impl_(std::make_unique<Impl>()) {}

KiteVisualHoldersManager::~KiteVisualHoldersManager() = default;

KiteVisualHoldersManager* KiteVisualHoldersManager::instance() { return process_instance; }

void KiteVisualHoldersManager::set_instance(KiteVisualHoldersManager* manager) { process_instance = manager; }

void KiteVisualHoldersManager::add_holder(RectanglePropertyHolderBase* holder) {
  std::erase(impl_->holders, holder);
  impl_->holders.push_back(holder);
}

void KiteVisualHoldersManager::remove_holder(RectanglePropertyHolderBase* holder) {
  auto found = std::find(impl_->holders.begin(), impl_->holders.end(), holder);
  if (found == impl_->holders.end()) {
    return;
  }
  impl_->listeners.erase(holder);
  impl_->holders.erase(found);
}

void KiteVisualHoldersManager::add_listener(RectanglePropertyHolderBase* holder,
                                            std::shared_ptr<KiteVisualHoldersEventListener> listener) {
  listener->ctrl_down = impl_->ctrl_down;
  impl_->listeners[holder].insert(std::move(listener));
}

bool KiteVisualHoldersManager::is_enabled() const { return impl_->enabled; }

const std::vector<RectanglePropertyHolderBase*>& KiteVisualHoldersManager::holders() const { return impl_->holders; }

bool visual_holders_editing_enabled() {
  return process_instance != nullptr && process_instance->is_enabled();
}

}  // namespace corva::kite
