#pragma once

#include <memory>

namespace corva::kite {
class Control;
}

namespace corva::tidewell::logic {
class Game;
}

namespace corva::tidewell::gui {

class ProgressBarSpot;
class SellerActionsPlayer;

// The bar over the seller while a timed action of his holds him in place
// for a while (the sun cream he rubs in): it runs out when he is free again
// and goes on to what the player clicked meanwhile. A short action, over
// before a player could wonder, shows none. Its place and look come from
// "root/game/seller/busy-bar" ("offset" from his feet to the bar's top-left
// corner, its "animation" and "effect" as every progress bar's).
class SellerBusyBar {
 public:
  // The game and the actions player are not owned and must outlive the bar.
  SellerBusyBar(kite::Control& parent, const logic::Game& game, const SellerActionsPlayer& actions);
  ~SellerBusyBar();
  SellerBusyBar(const SellerBusyBar&) = delete;
  SellerBusyBar& operator=(const SellerBusyBar&) = delete;

  // Follows the seller and his action; every frame, after the actions player.
  void update(float dt);
  const ProgressBarSpot& bar() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace corva::tidewell::gui
