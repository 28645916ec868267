#pragma once

#include <memory>
#include <string>

namespace corva::tidewell::core {

// What finishing a level gives: the node "post-actions" of its common
// settings.
class LevelFinishSettings {
 public:
  // Stores the node and the manager id; reads nothing.
  LevelFinishSettings(const std::string& node_path, const std::string& manager_id);
  ~LevelFinishSettings();
  LevelFinishSettings(const LevelFinishSettings&) = delete;
  LevelFinishSettings& operator=(const LevelFinishSettings&) = delete;

  // Reads the node; always true. Later edits of the properties reach the values.
  bool load();

  int inc_money() const;
  bool reset_money() const;
  unsigned campaign_progress_index() const;
  unsigned inc_experience() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl;
};

}  // namespace corva::tidewell::core
