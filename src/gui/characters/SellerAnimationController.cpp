/*
 * Draws the seller with pictures that SellerImages has already loaded. The constructor adds the
 * loaded entries to its sprites as spots; later requests reach them through fold_direction, which
 * uses the direction table of SellerImages, and spot_id, which builds the same ids the entries
 * carry.
 */
#include "gui/characters/SellerAnimationController.hpp"

#include "corva/LogChannel.hpp"
#include "gui/characters/SellerImages.hpp"
#include "gui/characters/SubjectSprites.hpp"
#include "gui/characters/subject_spot_ids.hpp"
#include "logic/Seller.hpp"

namespace corva::tidewell::gui {

namespace {

LogChannel channel("Main.SellerAnimationController", log_channel_warning, 0);

}  // namespace

SellerAnimationController::SellerAnimationController(std::shared_ptr<logic::Seller> seller)
    : SubjectSpritesAnimationController(std::move(seller),
                                        std::make_unique<SubjectSprites>("root/game/seller", "seller", true), -1,
                                        channel) {
  // The entries are taken here once: without an instance, or before its load is done, no spots are
  // added, and a load that finishes later does not add them.
  if (SellerImages* images = SellerImages::instance()) {
    const auto entries = entries_of<SellerImages::Entry>(
        images->count_animations(), [&](SellerImages::Entry* out, std::int32_t n) { return images->get_animations(out, n); });
    for (const SellerImages::Entry& entry : entries) sprites().add_image_spot(entry.spot_id, entry.image, entry.mirrored);
  }
  // Needs the spots from above. In the constructor body virtual calls already reach the overrides
  // below, which they would not from the base constructor.
  update(0.0f);
}

SellerAnimationController::~SellerAnimationController() = default;

void SellerAnimationController::set_action_fps(int action, float factor) {
  for (int direction = 0; direction < direction_count; ++direction) {
    // The direction is not folded here, so directions without a spot are skipped: for cream just
    // direction_down_left is scaled.
    const std::string id = spot_id(action, direction);
    if (sprites().has_spot(id)) sprites().scale_fps(id, factor);
  }
}

int SellerAnimationController::fold_direction(int action, int direction) const {
  auto folded = static_cast<SubjectAnimationDirectionId>(direction);
  // Changes its argument in place, hence the local copy.
  SellerImages::normalize_direction(static_cast<SellerAnimationActionId>(action), folded);
  return folded;
}

std::string SellerAnimationController::spot_id(int action, int direction) const {
  return seller_spot_id(static_cast<SellerAnimationActionId>(action), static_cast<SubjectAnimationDirectionId>(direction));
}

std::shared_ptr<SellerAnimationController> seller_animation_controller(const std::shared_ptr<logic::Obj>& object) {
  return animation_controller_as<SellerAnimationController>(object, "Invalid cast of the seller animation controller",
                                                            CORVA_HERE);
}

}  // namespace corva::tidewell::gui
