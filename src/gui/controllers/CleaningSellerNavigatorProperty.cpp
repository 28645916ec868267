#include "gui/controllers/CleaningSellerNavigatorProperty.hpp"

#include <utility>

#include "gui/characters/SellerAnimationActionId.hpp"
#include "gui/screens/sound_cues.hpp"
#include "logic/Item.hpp"
#include "logic/Seller.hpp"

namespace corva::tidewell::gui {

CleaningSellerNavigatorProperty::CleaningSellerNavigatorProperty(const std::shared_ptr<logic::Cleaner>& seller)
    : CleanerNavigatorPropertyBase(seller), action_controller_(seller->game()) {}

CleaningSellerNavigatorProperty::~CleaningSellerNavigatorProperty() = default;

void CleaningSellerNavigatorProperty::update(float dt) { action_controller_.update(dt); }

void CleaningSellerNavigatorProperty::clean_trash(const std::weak_ptr<logic::Item>& trash) {
  const auto seller = std::dynamic_pointer_cast<logic::Seller>(cleaner().lock());
  if (!seller || seller->is_held() || action_controller_.has_action(seller)) return;
  // Kept until the action ends, so that its end still finds the trash's lounge.
  std::shared_ptr<logic::Item> held = trash.lock();
  fire_begin_clean(trash);
  seller->set_held(true);
  const std::weak_ptr<logic::Seller> weak_seller = seller;
  action_controller_.start_action_for(seller, seller_action_trash, trash_action_duration, false,
                                      while_alive([this, weak_seller, held = std::move(held)] {
                                        if (const auto alive = weak_seller.lock()) alive->set_held(false);
                                        fire_end_clean(held);
                                      }));
  play_sound("cleaner-reached-trash");
}

std::shared_ptr<CleaningSellerNavigatorProperty> add_cleaning_seller_navigator_property(
    const std::shared_ptr<logic::Cleaner>& seller) {
  auto navigator = std::make_shared<CleaningSellerNavigatorProperty>(seller);
  set_cleaner_navigator_property(*seller, navigator);
  return navigator;
}

}  // namespace corva::tidewell::gui
