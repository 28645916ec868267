#pragma once

#include <memory>

#include "gui/controllers/CleanerNavigatorPropertyBase.hpp"
#include "gui/controllers/SubjectActionController.hpp"

namespace corva::tidewell::gui {

// The seller doing the cleaner's work: he cleans the trash he was sent to
// where it lies, with his one-second "trash" action, and walks nowhere by
// himself. The action holds him (his held flag is set) through a timed
// action player of his own. A seller already busy leaves the trash lying
// there, so that it can be cleaned later rather than lost.
class CleaningSellerNavigatorProperty : public CleanerNavigatorPropertyBase {
 public:
  static constexpr float trash_action_duration = 1.0f;

  explicit CleaningSellerNavigatorProperty(const std::shared_ptr<logic::Cleaner>& seller);
  ~CleaningSellerNavigatorProperty() override;

  // Advances the "trash" action.
  void update(float dt) override;
  void clean_trash(const std::weak_ptr<logic::Item>& trash) override;

 private:
  SubjectActionController action_controller_;
};

std::shared_ptr<CleaningSellerNavigatorProperty> add_cleaning_seller_navigator_property(
    const std::shared_ptr<logic::Cleaner>& seller);

}  // namespace corva::tidewell::gui
