#pragma once

#include <functional>
#include <memory>

#include "logic/GameActionListener.hpp"

namespace corva::tidewell::logic {
class Customer;
class Game;
class Item;
class ItemSystem;
class Shark;
}  // namespace corva::tidewell::logic

namespace corva::tidewell::gui {

// The automatic player: it plays a level by itself through the handlers
// that the player's clicks reach. Every new order is selected at once; the
// waiting customer nearest to a cloakroom is selected one second after the
// start and every half second after that (no random draw: the level's
// random sequence stays the game's own). With the same glances it keeps the
// beach clean, as lounges left littered take no new customers: it selects
// every new piece of trash once (and again when the cleaner stands idle
// while the piece still lies there), and sends the seller to the recycle
// bin when he stands idle with trash in his hands. A shark that picks a
// customer to frighten is clicked at once, as often as it takes to drive it
// off. Game thread only.
class UserEmulatorController : public logic::GameActionListener {
 public:
  using CustomerCallback = std::function<void(const std::weak_ptr<logic::Customer>& customer)>;
  using TrashCallback = std::function<void(const std::weak_ptr<logic::Item>& trash)>;
  using SharkCallback = std::function<void(const std::weak_ptr<logic::Shark>& shark)>;
  using Callback = std::function<void()>;

  static constexpr float first_pick_delay = 1.0f;
  static constexpr float pick_interval = 0.5f;
  static constexpr float seller_speed = 500.0f;

  // The game is not owned and must outlive the controller.
  explicit UserEmulatorController(logic::Game& game);
  ~UserEmulatorController() override;
  UserEmulatorController(const UserEmulatorController&) = delete;
  UserEmulatorController& operator=(const UserEmulatorController&) = delete;

  void set_select_customer_callback(CustomerCallback callback);
  void set_select_order_callback(CustomerCallback callback);
  // The items lying on the beach, where the trash is looked for; held weakly.
  void set_beach_items(std::weak_ptr<logic::ItemSystem> items);
  void set_select_trash_callback(TrashCallback callback);
  void set_recycle_bin_callback(Callback callback);
  void set_select_shark_callback(SharkCallback callback);
  void update(float dt);

  void on_game_action(const logic::GameAction& action) override;
  // Never: the automatic player lives as long as the level view.
  bool is_finished() override;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace corva::tidewell::gui
