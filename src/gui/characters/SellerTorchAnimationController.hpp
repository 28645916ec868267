#pragma once

#include <memory>

#include "gui/characters/SubjectSpritesAnimationController.hpp"

namespace corva::tidewell::logic {
class Seller;
}

namespace corva::tidewell::gui {

// The seller's pictures on a search level, where she carries a torch:
// loaded from the "seller-torch" files, kept out of the skin's caches; she
// stands facing down and walks in eight directions. A left-facing spot is
// drawn from its own picture when "root/game/seller/<spot id>/@use_not_mirrored"
// is true.
class SellerTorchAnimationController : public SubjectSpritesAnimationController {
 public:
  explicit SellerTorchAnimationController(std::shared_ptr<logic::Seller> seller);
  ~SellerTorchAnimationController() override;

 protected:
  int fold_direction(int action, int direction) const override;
  std::string spot_id(int action, int direction) const override;
};

}  // namespace corva::tidewell::gui
