#pragma once

#include <memory>

#include "gui/controllers/WalkingCleanerNavigatorProperty.hpp"
#include "logic/ItemSystem.hpp"

namespace corva::tidewell::gui {

// The cleaning robot works by itself: it queues every new piece of trash,
// cleans the pieces strictly in the order they appeared, empties itself at
// the recycle bin when it cannot carry more or has nothing left to clean, and
// goes back to its parking position when the queue is empty. It takes no
// orders from the player.
class CleaningRobotNavigatorProperty : public WalkingCleanerNavigatorProperty {
 public:
  CleaningRobotNavigatorProperty(const std::shared_ptr<logic::Cleaner>& cleaner, CleanerNavigatorServices services);
  ~CleaningRobotNavigatorProperty() override;

  void on_trash_appeared(const std::shared_ptr<logic::Item>& trash) override;
  void clean_trash(const std::weak_ptr<logic::Item>& trash) override;

  // Standing at its parking position with nothing to do.
  bool is_idle() const;
  // The trash still to clean, oldest first.
  const logic::ItemSystem& queue() const;

 private:
  void seek_trash();
  void on_reached_trash(const std::weak_ptr<logic::Item>& trash);
  void on_clean_finished(const std::weak_ptr<logic::Item>& trash);
  void on_reached_recycle_bin();
  void on_reached_parking();

  logic::ItemSystem queue_;
  bool idle_ = true;
};

std::shared_ptr<CleaningRobotNavigatorProperty> add_cleaning_robot_navigator_property(
    const std::shared_ptr<logic::Cleaner>& cleaner, CleanerNavigatorServices services);

}  // namespace corva::tidewell::gui
