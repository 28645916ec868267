#include "gui/controllers/CleaningSellerNavigatorProperty.hpp"

#include <utility>

#include "gui/characters/SellerAnimationActionId.hpp"
#include "gui/controllers/SellerActionsPlayer.hpp"
#include "gui/common/sound_cues.hpp"
#include "logic/Item.hpp"
#include "logic/Seller.hpp"

namespace corva::tidewell::gui {

CleaningSellerNavigatorProperty::CleaningSellerNavigatorProperty(const std::shared_ptr<logic::Cleaner>& seller,
                                                                 std::weak_ptr<SellerActionsPlayer> actions)
    : CleanerNavigatorPropertyBase(seller), actions_(std::move(actions)) {}

CleaningSellerNavigatorProperty::~CleaningSellerNavigatorProperty() = default;

// The busy test comes before the trash is taken: the player would drop the
// action of a held seller, and the trash taken off the beach would be lost.
void CleaningSellerNavigatorProperty::clean_trash(const std::weak_ptr<logic::Item>& trash) {
  const auto seller = std::dynamic_pointer_cast<logic::Seller>(cleaner().lock());
  const std::shared_ptr<SellerActionsPlayer> actions = actions_.lock();
  if (!seller || !actions || seller->is_held()) return;
  // Kept until the action ends, so that its end still finds the trash's lounge.
  std::shared_ptr<logic::Item> held = trash.lock();
  fire_begin_clean(trash);
  actions->play(seller_action_trash, trash_action_duration,
                while_alive([this, held = std::move(held)] { fire_end_clean(held); }));
  play_sound("cleaner-reached-trash");
}

std::shared_ptr<CleaningSellerNavigatorProperty> add_cleaning_seller_navigator_property(
    const std::shared_ptr<logic::Cleaner>& seller, std::weak_ptr<SellerActionsPlayer> actions) {
  auto navigator = std::make_shared<CleaningSellerNavigatorProperty>(seller, std::move(actions));
  set_cleaner_navigator_property(*seller, navigator);
  return navigator;
}

}  // namespace corva::tidewell::gui
