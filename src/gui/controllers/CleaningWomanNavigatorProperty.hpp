#pragma once

#include <memory>

#include "gui/controllers/WalkingCleanerNavigatorProperty.hpp"

namespace corva::tidewell::gui {

// The cleaning woman cleans the trash the player sends her to (the desktop
// walks her there), carries it to the recycle bin and goes back to her
// parking position unless she has been sent somewhere meanwhile. New trash
// alone does not move her.
class CleaningWomanNavigatorProperty : public WalkingCleanerNavigatorProperty {
 public:
  CleaningWomanNavigatorProperty(const std::shared_ptr<logic::Cleaner>& cleaner, CleanerNavigatorServices services);
  ~CleaningWomanNavigatorProperty() override;

  void clean_trash(const std::weak_ptr<logic::Item>& trash) override;

 private:
  void on_clean_finished(const std::weak_ptr<logic::Item>& trash);
  void on_reached_recycle_bin();
};

std::shared_ptr<CleaningWomanNavigatorProperty> add_cleaning_woman_navigator_property(
    const std::shared_ptr<logic::Cleaner>& cleaner, CleanerNavigatorServices services);

}  // namespace corva::tidewell::gui
