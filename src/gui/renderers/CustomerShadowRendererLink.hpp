#pragma once

#include <memory>

#include "gui/renderers/RendererLink.hpp"
#include "logic/GameActionListener.hpp"

namespace corva::kite::a3d {
class AnimationRender;
}

namespace corva::tidewell::logic {
class Customer;
}

namespace corva::tidewell::gui {

// The customer's animated shadow, from the cloakroom on. As a listener it
// reacts to nothing and finishes when the customer is gone.
class CustomerShadowRendererLink : public RendererLink, public logic::GameActionListener {
 public:
  explicit CustomerShadowRendererLink(const std::shared_ptr<logic::Customer>& customer);
  ~CustomerShadowRendererLink() override;

  void on_game_action(const logic::GameAction&) override {}
  bool is_finished() override { return customer_.expired(); }
  void on_update(float dt) override;
  void on_draw(Kite::Graphics& g) override;

 private:
  std::weak_ptr<logic::Customer> customer_;
  std::unique_ptr<kite::a3d::AnimationRender> render_;
};

}  // namespace corva::tidewell::gui
