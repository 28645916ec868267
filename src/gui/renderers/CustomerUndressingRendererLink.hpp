#pragma once

#include <memory>

#include "gui/renderers/RendererLink.hpp"
#include "logic/GameActionListener.hpp"

namespace corva::tidewell::logic {
class Customer;
}

namespace corva::tidewell::gui {

// The undressing played over the cloakroom while the customer is inside: the
// animation runs once over the visit and then holds its last frame until the
// customer leaves.
class CustomerUndressingRendererLink : public RendererLink, public logic::GameActionListener {
 public:
  // duration: the cloakroom's visit delay in the current upgrade, seconds.
  CustomerUndressingRendererLink(const std::shared_ptr<logic::Customer>& customer, float duration);
  ~CustomerUndressingRendererLink() override;

  void on_game_action(const logic::GameAction& action) override;
  bool is_finished() override;
  void on_update(float dt) override;
  void on_draw(Kite::Graphics& g) override;

  // The animation time drawn now, seconds; negative while nothing is drawn.
  float animation_time() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace corva::tidewell::gui
