/*
 * Draws the seller with a torch from files of her own, without SellerImages. The constructor
 * registers one standing spot and a moving spot per direction; fold_direction brings standing
 * requests to that one spot, and spot_id builds the same ids as for the seller without the torch.
 */
#include "gui/characters/SellerTorchAnimationController.hpp"

#include <ostream>

#include "corva/LogChannel.hpp"
#include "corva/kite/gui/Skin.hpp"
#include "gui/characters/SubjectSprites.hpp"
#include "gui/characters/subject_spot_ids.hpp"
#include "logic/Seller.hpp"

namespace corva::tidewell::gui {

namespace {

LogChannel channel("Main.SellerTorchAnimationController", log_channel_info, 0);
LogChannel missing_channel("Main.SellerTorchAnimationController", log_channel_warning, 0);

// Asked once per spot as it is created, which is logged here.
bool has_own_picture(const std::string& spot_id) {
  channel << "Creating spot " << spot_id << std::endl;
  // Without a skin the answer is false, the same as the default for a missing attribute.
  kite::Skin* skin = kite::properties_skin();
  return skin != nullptr && skin->bool_value("root/game/seller/" + spot_id, "use_not_mirrored", false);
}

}  // namespace

SellerTorchAnimationController::SellerTorchAnimationController(std::shared_ptr<logic::Seller> seller)
    : SubjectSpritesAnimationController(std::move(seller),
                                        std::make_unique<SubjectSprites>("root/game/seller", "seller-torch", false), -1,
                                        missing_channel) {
  // Stand needs direction_down alone, because fold_direction sends its other directions there.
  SpotList spots{{seller_action_stand, direction_down}};
  for (int direction = 0; direction < direction_count; ++direction) spots.emplace_back(seller_action_move, direction);
  add_file_spots("seller-torch", spots, has_own_picture);
  // Comes after the spots are added, and in the constructor body, where virtual calls already
  // reach the overrides below.
  update(0.0f);
}

SellerTorchAnimationController::~SellerTorchAnimationController() = default;

int SellerTorchAnimationController::fold_direction(int action, int direction) const {
  // Move has no entry, since the constructor gives it a spot for each direction.
  static const std::map<SellerAnimationActionId, DirectionFolding> table = {
      {seller_action_stand, fold_all_onto_even_unknown(direction_down)}};
  return folded(table, action, direction);
}

std::string SellerTorchAnimationController::spot_id(int action, int direction) const {
  return seller_spot_id(static_cast<SellerAnimationActionId>(action), static_cast<SubjectAnimationDirectionId>(direction));
}

}  // namespace corva::tidewell::gui
