#pragma once

#include <memory>
#include <string>

namespace corva::tidewell::logic {
class MissionBase;
}

namespace corva::tidewell::core {

// The missions of normal levels, each made by a creator chosen by the mission
// kind. A creator takes the level's settings node and manager id and reads
// the mission's own node, the settings node + "/" + the kind's name; every
// call makes a new mission from the document as it is now.

// Fills the creator table; the first normal-level settings call it.
void register_normal_mission_creators();

// The mission of the kind. A kind without a creator (the time and the
// items-count missions) raises "Invalid mission kind for a normal level".
std::shared_ptr<logic::MissionBase> create_normal_mission(int mission_kind, const std::string& settings_path,
                                                          const std::string& manager_id);

std::shared_ptr<logic::MissionBase> create_money_mission(const std::string& settings_path,
                                                         const std::string& manager_id);
std::shared_ptr<logic::MissionBase> create_served_customers_mission(const std::string& settings_path,
                                                                    const std::string& manager_id);
std::shared_ptr<logic::MissionBase> create_served_customer_kind_mission(const std::string& settings_path,
                                                                        const std::string& manager_id);
// The task missions raise "Cannot create ... without tasks" when the mission's
// node has no first task.
std::shared_ptr<logic::MissionBase> create_served_customers_kind_mission(const std::string& settings_path,
                                                                         const std::string& manager_id);
std::shared_ptr<logic::MissionBase> create_took_item_mission(const std::string& settings_path,
                                                             const std::string& manager_id);
std::shared_ptr<logic::MissionBase> create_took_items_mission(const std::string& settings_path,
                                                              const std::string& manager_id);
// The parts named by "ids", each read from its own node below the same
// settings node. A composite part raises "Invalid mission kind in a composite
// mission": it would read its own node again without end.
std::shared_ptr<logic::MissionBase> create_composite_mission(const std::string& settings_path,
                                                             const std::string& manager_id);

}  // namespace corva::tidewell::core
