#pragma once

#include <memory>

#include "gui/renderers/RendererLink.hpp"
#include "logic/GameActionListener.hpp"

namespace corva::tidewell::logic {
class Building;
}

namespace corva::tidewell::gui {

// A picture over a lounge that fades in over a second after a customer left
// it and fades out when a customer comes to it or when the customer paired
// with it wants to leave. As a listener it finishes when the lounge is gone.
class BusyLoungeRendererLink : public RendererLink, public logic::GameActionListener {
 public:
  explicit BusyLoungeRendererLink(const std::shared_ptr<logic::Building>& lounge);
  ~BusyLoungeRendererLink() override;

  void on_game_action(const logic::GameAction& action) override;
  bool is_finished() override;
  void on_update(float dt) override;
  void on_draw(Kite::Graphics& g) override;

  float alpha() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace corva::tidewell::gui
