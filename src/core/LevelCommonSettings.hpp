#pragma once

#include <memory>
#include <string>

namespace corva::tidewell::core {

class LevelFinishSettings;

// The node "common-settings" of a level: its stories, gold time and money,
// forced player money, click chains, the buildings it requires and what
// finishing it gives.
class LevelCommonSettings {
 public:
  // Stores the node and the manager id and builds the finish settings on the
  // node's "post-actions"; reads nothing.
  LevelCommonSettings(const std::string& node_path, const std::string& manager_id);
  ~LevelCommonSettings();
  LevelCommonSettings(const LevelCommonSettings&) = delete;
  LevelCommonSettings& operator=(const LevelCommonSettings&) = delete;

  // Reads the node, then the finish settings; always true. Loading again
  // replaces the required buildings.
  bool load();

  float gold_time() const;
  int gold_money() const;
  // 1 or more: the player's money is set to it when the level is played.
  int force_set_player_money() const;
  // The time limit: the gold time plus its share "game/@level_time_k".
  float level_time() const;
  // Empty: no story.
  const std::string& start_level_story() const;
  const std::string& finish_level_story() const;
  bool level_story_top_animation_enabled() const;
  bool click_chain_enabled() const;
  unsigned required_buildings_size() const;
  // Copies at most n required building ids, in order; answers how many.
  unsigned required_buildings(std::string* ids, unsigned n) const;
  const LevelFinishSettings& finish_settings() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl;
};

}  // namespace corva::tidewell::core
