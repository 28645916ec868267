#pragma once

#include <memory>

#include "gui/controllers/CleanerNavigatorPropertyBase.hpp"

namespace corva::tidewell::gui {

class SellerActionsPlayer;

// The seller doing the cleaner's work: he cleans the trash he was sent to
// where it lies, with his one-second "trash" action, and walks nowhere by
// himself. The action holds him through the level's seller action player.
// A seller already busy leaves the trash lying there, so that it can be
// cleaned later rather than lost.
class CleaningSellerNavigatorProperty : public CleanerNavigatorPropertyBase {
 public:
  static constexpr float trash_action_duration = 1.0f;

  // The player is the desktop's; once it has gone, the seller cleans no more.
  CleaningSellerNavigatorProperty(const std::shared_ptr<logic::Cleaner>& seller,
                                  std::weak_ptr<SellerActionsPlayer> actions);
  ~CleaningSellerNavigatorProperty() override;

  void clean_trash(const std::weak_ptr<logic::Item>& trash) override;

 private:
  std::weak_ptr<SellerActionsPlayer> actions_;
};

std::shared_ptr<CleaningSellerNavigatorProperty> add_cleaning_seller_navigator_property(
    const std::shared_ptr<logic::Cleaner>& seller, std::weak_ptr<SellerActionsPlayer> actions);

}  // namespace corva::tidewell::gui
