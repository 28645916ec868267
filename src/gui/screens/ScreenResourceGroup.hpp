#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "corva/kite/screens/LoadingManager.hpp"

namespace corva::kite {
class ResourceManager;
}

namespace corva::tidewell::gui {

// A resource group of a screen's own (the options' slider pictures, the
// player list's font): begun when the screen is made, loaded whole by the
// first update, with the completion action at the update after, and given
// back when the screen goes (the group is freed with its last load).
class ScreenResourceGroup {
 public:
  ScreenResourceGroup(kite::ResourceManager& resources, const std::string& group, std::function<void()> on_loaded);
  ~ScreenResourceGroup();
  ScreenResourceGroup(const ScreenResourceGroup&) = delete;
  ScreenResourceGroup& operator=(const ScreenResourceGroup&) = delete;

  void update(std::uint64_t milliseconds);

 private:
  kite::ResourceManager& resources_;
  std::string group_;
  kite::LoadingManager loader_;
};

}  // namespace corva::tidewell::gui
