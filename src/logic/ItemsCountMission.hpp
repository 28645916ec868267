#pragma once

#include <memory>
#include <string>

#include "logic/ItemsCountTask.hpp"
#include "logic/SearchMissionBase.hpp"

namespace corva::tidewell::logic {

// Find every item of every task of a search level. Game actions play no part.
class ItemsCountMission : public SearchMissionBase {
 public:
  ItemsCountMission();
  ~ItemsCountMission() override;

  void complete() override;
  bool is_completed() const override;
  void on_update(float dt) override;

  void on_item_found(const std::shared_ptr<Item>& item) override;
  std::string hint_item_id() override;
  int remaining_count() const override;
  int copy_remaining(std::string* ids, int n) const override;
  bool contains_item_id(const std::string& id) const override;

  // Appends a task made from the n ids.
  void add_task(const std::string* ids, int n);
  int task_info_count() const;
  // The level data's name for `task_info_count`.
  int task_count() const;
  const ItemsCountTask& task_info(int index) const;
  // The index of the first task that counts the id; raises when none does.
  int task_by_item_id(const std::string& id) const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl;
};

}  // namespace corva::tidewell::logic
