#pragma once

#include <memory>

#include "gui/controls/BonusEffectViewBase.hpp"

namespace corva::kite::a3d {
class AnimationRender;
}

namespace corva::tidewell::logic {
class Customer;
}

namespace corva::tidewell::gui {

// A bonus effect drawn on the order balloon of each waiting customer: one
// animation ("path" of the kind's node + "/animation"), shared by all of
// them, at that node's editable "offset" in the balloon's coordinates. It
// decorates the customers waiting when the bonus appears and, when it follows
// new orders, each customer who asks for something while it lasts; a customer served
// in full, gone from the beach or destroyed loses it at the next update.
// Customers and balloons are held weakly, so the effect keeps none alive.
class OrderBalloonsBonusEffectView : public BonusEffectViewBase {
 public:
  ~OrderBalloonsBonusEffectView() override;

  // The customers whose balloon draws the effect now.
  int decorated_count() const;
  bool decorates(const std::shared_ptr<logic::Customer>& customer) const;
  const kite::a3d::AnimationRender& animation() const;

  void update(float dt) override;
  void on_game_action(const logic::GameAction& action) override;
  // The balloons draw the effect.
  void draw(Kite::Graphics&) override {}

 protected:
  OrderBalloonsBonusEffectView(logic::Game* game, core::Session* session, logic::bonus::BonusKind kind,
                               bool follows_new_orders);

 private:
  // Nothing for a customer already decorated, one without an unserved
  // request, or one without a balloon.
  void decorate(const std::shared_ptr<logic::Customer>& customer);

  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace corva::tidewell::gui
