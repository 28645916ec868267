#pragma once

#include <functional>
#include <memory>

#include "logic/GameActionListener.hpp"

namespace corva::tidewell::logic {
class Customer;
class CustomerOrder;
class Game;
class Item;
}  // namespace corva::tidewell::logic

namespace corva::tidewell::gui {

// Shows on every waiting customer's order balloon whether the seller already
// carries what the order asks for. The flags are recomputed in the frame
// after the seller's items change and at once for a new order. Game thread
// only.
class CustomerOrderMatchingController : public logic::GameActionListener {
 public:
  // Tells one waiting customer's order view whether its order is ready.
  using MatchedCallback = std::function<void(const std::shared_ptr<logic::Customer>& customer, bool ready)>;

  // The game is not owned and must outlive the controller.
  explicit CustomerOrderMatchingController(logic::Game& game);
  ~CustomerOrderMatchingController() override;
  CustomerOrderMatchingController(const CustomerOrderMatchingController&) = delete;
  CustomerOrderMatchingController& operator=(const CustomerOrderMatchingController&) = delete;

  // Until it is set the flags are computed and told to nobody.
  void set_matched_callback(MatchedCallback callback);
  // Recomputes every flag when the seller's items changed since the last time.
  void update(float dt);
  // The order's first request takes the item: the item's name and, when the
  // request names one, its id.
  static bool asks_for(const logic::CustomerOrder& order, const logic::Item& item);

  void on_game_action(const logic::GameAction& action) override;
  // Never: the controller lives as long as the level view.
  bool is_finished() override;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace corva::tidewell::gui
