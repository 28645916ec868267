#pragma once

namespace corva::tidewell::logic {

class Game;

// Where the interface reports that the player gave the seller a new target.
class SellerTarget {
 public:
  explicit SellerTarget(Game* game);
  // Queues seller_target_changed.
  void notify_seller_target_changed();

 private:
  Game* game_;
};

}  // namespace corva::tidewell::logic
