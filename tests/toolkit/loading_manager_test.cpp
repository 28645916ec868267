// Time-sliced loading of a resource group: slices by budget and step, the
// completion call one update after the last resource, and failures.

#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "corva/kite/screens/LoadingManager.hpp"

namespace {

using corva::kite::LoadingManager;
using corva::kite::ResourceGroupLoader;

// A loader without files: a resource is just one more in the counter. A failing call throws before
// it counts, so the same resource is still the next one when loading is tried again.
class Resources : public ResourceGroupLoader {
 public:
  int begin_load(const std::string& group) override {
    started.push_back(group);
    error.clear();
    loaded = 0;
    total = size;
    return total;
  }
  bool load_next() override {
    // With the default of -1 this can't match, since the count starts at 0 and only grows.
    if (loaded == fail_at) {
      error = "missing image.png";
      throw std::runtime_error("cannot");
    }
    ++loaded;
    return true;
  }
  int loaded_count() const override { return loaded; }
  int total_count() const override { return total; }
  std::string error_text() const override { return error; }

  int size = 25;
  int loaded = 0;
  int total = 0;
  int fail_at = -1;
  std::string error;
  std::vector<std::string> started;
};

TEST(LoadingManager, SlicesFollowTheBudgetAndTheStep) {
  const struct {
    int budget;
    std::uint64_t step;
    int per_update;
  } cases[] = {{0, 10, 1}, {100, 10, 10}, {95, 10, 10}, {5, 10, 1}, {100, 0, 25}, {0x7FFFFFFF, 32, 25}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.budget);
    Resources resources;
    LoadingManager manager(resources, "Common", nullptr, c.budget);
    manager.start();
    manager.update(c.step);
    EXPECT_EQ(resources.loaded, c.per_update);
  }
}

TEST(LoadingManager, CompletionRunsOnceOnTheUpdateAfterTheLastResource) {
  Resources resources;
  resources.size = 3;
  int finished = 0;
  LoadingManager manager(resources, "Common", [&] { ++finished; }, 0);
  manager.update(10);  // not started: nothing
  EXPECT_EQ(resources.loaded, 0);
  EXPECT_FLOAT_EQ(manager.progress(), 1.0f);  // an empty group before the start
  manager.start();
  // A second start must not begin the group again, which would reset its counters; the journal
  // below holds a single entry.
  manager.start();
  EXPECT_EQ(resources.started, std::vector<std::string>{"Common"});
  // A budget of 0 still loads one resource per update, so three updates load all three.
  for (int i = 0; i < 3; ++i) manager.update(10);
  EXPECT_FLOAT_EQ(manager.progress(), 1.0f);
  EXPECT_EQ(finished, 0);
  manager.update(10);  // finds the group complete
  EXPECT_EQ(finished, 0);
  // The first of these five updates runs the completion call and the other four must not repeat
  // it.
  for (int i = 0; i < 5; ++i) manager.update(10);
  EXPECT_EQ(finished, 1);
}

TEST(LoadingManager, AGroupAlreadyLoadedFinishesWithoutLoading) {
  Resources resources;
  resources.size = 0;
  int finished = 0;
  LoadingManager manager(resources, "Common", [&] { ++finished; }, 100);
  manager.start();
  // An empty group takes the same two steps as a loaded one: this update finds it complete, the
  // next one reports it.
  manager.update(10);
  EXPECT_EQ(finished, 0);
  manager.update(10);
  EXPECT_EQ(finished, 1);
}

// Records of the group loaded before count in the total but are not loaded
// again: the group ends when the loader says so, before the counters meet.
TEST(LoadingManager, AGroupPartlyLoadedBeforeFinishesWhenTheLoaderEndsIt) {
  class PartlyLoaded : public Resources {
   public:
    // At 3 the left side is false, so the base is not called and the count stays at 3 of 25.
    bool load_next() override { return loaded < 3 && Resources::load_next(); }
  } resources;
  int finished = 0;
  LoadingManager manager(resources, "Common", [&] { ++finished; }, 100);
  manager.start();
  // The budget would allow 100 loads, so it is the loader's false that ends this update. The same
  // update marks the group complete, hence a progress of 1 rather than 3 / 25.
  manager.update(1);
  EXPECT_EQ(resources.loaded, 3);
  EXPECT_FLOAT_EQ(manager.progress(), 1.0f);
  manager.update(1);
  EXPECT_EQ(finished, 1);
}

TEST(LoadingManager, AFailureRaisesTheErrorTextAndLoadingGoesOnLater) {
  Resources resources;
  resources.fail_at = 2;
  LoadingManager manager(resources, "Common", nullptr, 100);
  manager.start();
  try {
    // The third call throws "cannot", but the manager's exception must carry the loader's
    // error_text instead.
    manager.update(10);
    FAIL() << "no error";
  } catch (const std::runtime_error& error) {
    EXPECT_STREQ(error.what(), "missing image.png");
  }
  EXPECT_EQ(resources.loaded, 2);
  EXPECT_FLOAT_EQ(manager.progress(), 2.0f / 25.0f);
  resources.fail_at = -1;
  // The manager is still usable after the exception: a full slice of 100 / 10 = 10 resources
  // follows the 2 already loaded.
  manager.update(10);
  EXPECT_EQ(resources.loaded, 12);
}

}  // namespace
