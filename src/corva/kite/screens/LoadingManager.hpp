#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace corva::kite {

// What the loading manager needs of the application's resource manager:
// loading one group resource by resource, with its counters and the text of
// its last error.
class ResourceGroupLoader {
 public:
  virtual ~ResourceGroupLoader() = default;
  // Clears the error text, sets the loaded count to 0 and the total to the
  // group's size, and begins the group.
  virtual void start_group(const std::string& group) = 0;
  // Loads the next pending resource and counts it; raises on failure.
  virtual void load_next() = 0;
  virtual int loaded_count() const = 0;
  virtual int total_count() const = 0;
  virtual std::string error_text() const = 0;
};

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
