#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "corva/kite/ResourceGroupLoader.hpp"

namespace corva::kite {

// Loads one resource group in time slices on the main thread, so that a
// screen keeps drawing its progress while resources load: each update loads
// while the steps added in the slice stay below the budget, at least one
// resource while some remain. The completion function runs once, at the
// update after the last resource.
class LoadingManager {
 public:
  LoadingManager(ResourceGroupLoader& resources, const std::string& group, std::function<void()> on_finished,
                 int budget);
  ~LoadingManager();
  LoadingManager(const LoadingManager&) = delete;
  LoadingManager& operator=(const LoadingManager&) = delete;

  // Only the first call begins the group.
  void start();
  // One slice; step is the update step in milliseconds.
  void update(std::uint64_t step);
  // Loaded over total; 1 for a group without resources.
  float progress() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace corva::kite
