#pragma once

#include <memory>
#include <string>
#include <utility>

namespace corva::tidewell::logic {
class MissionBase;
}

namespace corva::tidewell::core {

// The node "settings" of a normal level: its cleaner, the kind of its
// mission, the customers' patience, order counts and arrival delay, and the
// shark's parameters. It makes the level's mission when the level starts.
class NormalLevelSettings {
 public:
  // Stores the node and the manager id; reads nothing. The first settings of
  // the process fill the table of mission creators.
  NormalLevelSettings(const std::string& node_path, const std::string& manager_id);
  ~NormalLevelSettings();
  NormalLevelSettings(const NormalLevelSettings&) = delete;
  NormalLevelSettings& operator=(const NormalLevelSettings&) = delete;

  // Reads the node and makes the mission once, so that a level whose mission
  // cannot be made is rejected now rather than when it starts. Answers true
  // or raises: "Invalid cleaner kind", "Invalid mission kind", the errors of
  // the name lookups and of the mission creators.
  bool load();

  int mission_kind() const;
  int cleaner_kind() const;
  float customer_waiting_time() const;
  float customer_idle_time_min() const;
  float customer_idle_time_max() const;
  unsigned customer_orders_min() const;
  unsigned customer_orders_max() const;
  float customers_appearance_delay() const;
  std::pair<float, float> shark_fear_time() const;
  std::pair<int, int> shark_scare_cycles() const;
  float shark_speed() const;
  bool shark_enabled() const;
  unsigned shark_afraid_n_customers() const;

  // A new mission, read from the document as it is now.
  std::shared_ptr<logic::MissionBase> create_mission() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl;
};

}  // namespace corva::tidewell::core
