/*
 * Counts the finds of a search level by matching each found item's name against the ids still open
 * in every task. Adding a task raises the mission's target by the task's, and a find raises both
 * found counts by the same amount, so the mission totals stay the sums over the tasks. Completion
 * compares only those totals; with no tasks both are 0 and the mission counts as completed. Hints
 * and the remaining lists read the open ids, while lookups by id use the full lists and still
 * match found ones.
 */
#include "logic/ItemsCountMission.hpp"

#include <algorithm>
#include <vector>

#include "corva/Exception.hpp"
#include "corva/LogChannel.hpp"
#include "corva/math/random.hpp"
#include "logic/Item.hpp"

namespace corva::tidewell::logic {

static corva::LogChannel channel("Logic.ItemsCountMission", corva::log_channel_info, 0);

struct ItemsCountMission::Impl {
  std::vector<ItemsCountTask> tasks;
  int found = 0;
  int target = 0;

  static bool holds(const std::vector<std::string>& ids, const std::string& id) {
    return std::find(ids.begin(), ids.end(), id) != ids.end();
  }

  // The index of the first task that counts the id.
  int task_by_item_id(const std::string& id) const {
    const auto task = std::find_if(tasks.begin(), tasks.end(),
                                   [&id](const ItemsCountTask& candidate) { return holds(candidate.item_ids, id); });
    if (task == tasks.end()) corva::raise_runtime_error(CORVA_HERE, "Attempt to take non-existent task by item id");
    return static_cast<int>(task - tasks.begin());
  }
};

ItemsCountMission::ItemsCountMission() : SearchMissionBase(mission_items_count), impl(std::make_unique<Impl>()) {}

ItemsCountMission::~ItemsCountMission() = default;

void ItemsCountMission::complete() {
  impl->found = impl->target;
  for (ItemsCountTask& task : impl->tasks) {
    // With the open ids gone, a later find removes nothing and cannot push the counts past the
    // targets.
    task.remaining_ids.clear();
    task.found = task.target;
  }
}

bool ItemsCountMission::is_completed() const { return impl->found == impl->target; }

void ItemsCountMission::on_update(float) {}

void ItemsCountMission::on_item_found(const std::shared_ptr<Item>& item) {
  const std::string& name = item->name();
  for (ItemsCountTask& task : impl->tasks) {
    auto& remaining = task.remaining_ids;
    // std::remove moves the ids to keep to the front, and the tail after them has one place for
    // each match, so it is measured before the erase. Finding "shell" in shell, hat, shell leaves
    // hat and counts 2.
    const auto kept = std::remove(remaining.begin(), remaining.end(), name);
    // An id listed twice counts once for every listing, so that such a task
    // can still be completed: its target counted every listing too.
    const int count = static_cast<int>(remaining.end() - kept);
    remaining.erase(kept, remaining.end());
    task.found += count;
    impl->found += count;
  }
}

std::string ItemsCountMission::hint_item_id() {
  if (impl->tasks.empty()) return {};
  const int index = corva::math::random_int(0, task_info_count() - 1);
  auto& remaining = impl->tasks[static_cast<std::size_t>(index)].remaining_ids;
  if (remaining.empty()) return {};
  // Shuffles the task's own list, so the order that copy_remaining gives changes with it.
  corva::math::random_shuffle(remaining.begin(), remaining.end());
  return remaining.front();
}

int ItemsCountMission::remaining_count() const {
  int count = 0;
  for (const ItemsCountTask& task : impl->tasks) count += static_cast<int>(task.remaining_ids.size());
  return count;
}

int ItemsCountMission::copy_remaining(std::string* ids, int n) const {
  int copied = 0;
  for (const ItemsCountTask& task : impl->tasks)
    for (const std::string& id : task.remaining_ids) {
      // Tested before the write, so n of 0 or less copies nothing and the array never gets more
      // than n ids.
      if (copied >= n) return copied;
      ids[copied++] = id;
    }
  return copied;
}

bool ItemsCountMission::contains_item_id(const std::string& id) const {
  return std::any_of(impl->tasks.begin(), impl->tasks.end(),
                     [&id](const ItemsCountTask& task) { return Impl::holds(task.item_ids, id); });
}

void ItemsCountMission::add_task(const std::string* ids, int n) {
  ItemsCountTask task;
  // With n of 0 or less the task is still appended, with target 0.
  if (n > 0) task.item_ids.assign(ids, ids + n);
  task.remaining_ids = task.item_ids;
  task.target = static_cast<int>(task.item_ids.size());
  // A task without ids has no first id to be named after.
  if (!task.item_ids.empty()) task.name = task.item_ids.front();
  impl->target += task.target;
  impl->tasks.push_back(std::move(task));
}

int ItemsCountMission::task_info_count() const { return static_cast<int>(impl->tasks.size()); }

int ItemsCountMission::task_count() const { return task_info_count(); }

const ItemsCountTask& ItemsCountMission::task_info(int index) const {
  if (index < 0 || index >= task_info_count())
    corva::raise_runtime_error(CORVA_HERE, "Attempt to take non-existent ItemsCountMission task");
  // The reference points into the vector, so a later add_task may leave it dangling.
  return impl->tasks[static_cast<std::size_t>(index)];
}

int ItemsCountMission::task_by_item_id(const std::string& id) const { return impl->task_by_item_id(id); }

}  // namespace corva::tidewell::logic
