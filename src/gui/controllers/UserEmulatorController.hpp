#pragma once

#include <functional>
#include <memory>

#include "gui/controllers/PlayPace.hpp"
#include "logic/GameActionListener.hpp"

namespace corva::tidewell::logic {
class Building;
class Customer;
class Game;
class Item;
class ItemSystem;
class Shark;
}  // namespace corva::tidewell::logic

namespace corva::tidewell::gui {

// The automatic player: it plays a level by itself through the handlers
// that the player's clicks reach. Unpaced, every new order is selected at
// once; the waiting customer nearest to a cloakroom is selected one second
// after the start and every half second after that (no random draw: the
// level's random sequence stays the game's own). With the same glances it
// keeps the beach clean, as lounges left littered take no new customers: it
// selects every new piece of trash once (and again when the cleaner stands
// idle while the piece still lies there), and sends the seller to the
// recycle bin when he stands idle with trash in his hands. A shark that
// picks a customer to frighten is clicked at once, as often as it takes to
// drive it off. The desktop gives its seller every item the buildings offer
// and hands without limit, and the game's start speeds him up.
//
// At a person's or a beginner's pace it plays as a new player would
// (PersonPace, with the pace's interval and reaction time): one
// click at a time, with the seller as the level gives him (his own speed
// and hands, the items fetched from the buildings). Of what it could do it
// does the first of: a hit on a frightening shark, seating a waiting
// customer the desktop can seat, handing over an order the seller holds,
// fetching from a building what an order asks for, sending the cleaner to
// trash, and taking the seller's trash to the recycle bin. Game thread only.
class UserEmulatorController : public logic::GameActionListener {
 public:
  using CustomerCallback = std::function<void(const std::weak_ptr<logic::Customer>& customer)>;
  using TrashCallback = std::function<void(const std::weak_ptr<logic::Item>& trash)>;
  using SharkCallback = std::function<void(const std::weak_ptr<logic::Shark>& shark)>;
  using BuildingItemCallback =
      std::function<void(const std::weak_ptr<logic::Building>& building, const std::weak_ptr<logic::Item>& item)>;
  using SeatingTest = std::function<bool(const std::shared_ptr<logic::Customer>& customer)>;
  using Callback = std::function<void()>;

  using Pace = PlayPace;

  static constexpr float first_pick_delay = 1.0f;
  static constexpr float pick_interval = 0.5f;
  static constexpr float seller_speed = 500.0f;

  // The game is not owned and must outlive the controller.
  explicit UserEmulatorController(logic::Game& game, Pace pace = Pace::unpaced);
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
  // At a pace only: the click on an item a building offers, and
  // whether a waiting customer can be seated now.
  void set_select_building_item_callback(BuildingItemCallback callback);
  void set_seating_test(SeatingTest test);
  void update(float dt);

  void on_game_action(const logic::GameAction& action) override;
  // Never: the automatic player lives as long as the level view.
  bool is_finished() override;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace corva::tidewell::gui
