#pragma once

#include <memory>
#include <string>

namespace corva::tidewell::logic {
class MissionBase;
}

namespace corva::tidewell::core {

// The node "settings" of a search level: the kind of its mission, whether
// the scene is a night scene, and below it the mission's tasks.
class SearchLevelSettings {
 public:
  // Stores the node and the manager id; reads nothing. The first settings of
  // the process fill the table of mission creators.
  SearchLevelSettings(const std::string& node_path, const std::string& manager_id);
  ~SearchLevelSettings();
  SearchLevelSettings(const SearchLevelSettings&) = delete;
  SearchLevelSettings& operator=(const SearchLevelSettings&) = delete;

  // Reads the node and makes the mission once, so that a level whose mission
  // cannot be made is rejected now rather than when it starts. Answers true
  // or raises: "Invalid mission kind", the mission kind lookup's error,
  // "Invalid mission kind for a search level", "Cannot create ItemsCountMission".
  bool load();

  int mission_kind() const;
  bool is_night() const;
  // A new mission, read from the document as it is now.
  std::shared_ptr<logic::MissionBase> create_mission() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl;
};

// Fills the creator table with the one search-level mission, the items count.
void register_search_mission_creators();

// Find the items of every task of the mission's group: one task per group
// "task.00001", "task.00002" ... up to the first missing number, its ids the
// property "item_ids" split at commas and blanks. Raises "Cannot create
// ItemsCountMission" for a mission without tasks or a task without ids.
std::shared_ptr<logic::MissionBase> create_items_count_mission(const std::string& mission_path,
                                                               const std::string& manager_id);

}  // namespace corva::tidewell::core
