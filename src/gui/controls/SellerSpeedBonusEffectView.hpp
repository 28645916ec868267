#pragma once

#include <memory>

#include "gui/characters/SubjectAnimationDirectionId.hpp"
#include "gui/controls/BonusEffectViewBase.hpp"

namespace corva::kite::a3d {
class AnimationRender;
}

namespace corva::tidewell::gui {

// A trail under the running seller: one animation per direction he can face
// ("root/game/bonuses-effects/seller-speed/<direction>", its "path" and
// whether it is "mirrored"), drawn at the seller while he moves and in the
// direction he moves. A seller standing still shows and advances nothing.
class SellerSpeedBonusEffectView : public BonusEffectViewBase {
 public:
  SellerSpeedBonusEffectView(logic::Game* game, core::Session* session);
  ~SellerSpeedBonusEffectView() override;

  // The trail drawn now; null while the seller stands still.
  const kite::a3d::AnimationRender* shown() const;
  const kite::a3d::AnimationRender& animation_of(SubjectAnimationDirectionId direction) const;

  void update(float dt) override;
  void draw(Kite::Graphics& graphics) override;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace corva::tidewell::gui
