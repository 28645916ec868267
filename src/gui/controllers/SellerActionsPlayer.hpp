#pragma once

#include <functional>
#include <memory>

#include "gui/characters/SellerAnimationActionId.hpp"

namespace corva::tidewell::logic {
class Game;
class Item;
}  // namespace corva::tidewell::logic

namespace corva::tidewell::gui {

// Plays one timed action of the seller (a welcome, serving a drink,
// cleaning) and holds him meanwhile: his held flag is set, his picture shows
// the action and his walk is paused with its targets kept. One action at a
// time: a request while the seller is held is dropped, its callback neither
// kept nor called. Game thread only.
class SellerActionsPlayer {
 public:
  using Callback = std::function<void()>;

  // The game is not owned and must outlive the player.
  explicit SellerActionsPlayer(logic::Game& game);
  ~SellerActionsPlayer();
  SellerActionsPlayer(const SellerActionsPlayer&) = delete;
  SellerActionsPlayer& operator=(const SellerActionsPlayer&) = delete;

  // Holds the seller for the duration, then calls on_end. A duration of 0,
  // below 0 or not finite ends at the next update.
  void play(SellerAnimationActionId action, float duration, Callback on_end);
  // For one play of the action's pictures in the seller's direction.
  void play_once(SellerAnimationActionId action, Callback on_end);
  // The seller's serving action for a cocktail, ice cream, juice, mineral
  // water or sandwich, its pictures sped up by the factor (a factor of 0,
  // below 0 or not finite counts as 1); any other item plays nothing and
  // calls on_end at once.
  void play_item_action(const logic::Item& item, float speed_factor, Callback on_end);
  void play_item_action(const logic::Item& item, Callback on_end);
  // Counts the running action down by dt (dt of 0 or below counts nothing).
  void update(float dt);

  // True while an action holds the seller.
  bool is_playing() const;
  // The running action's full length in seconds; 0 when none runs.
  float duration() const;
  // The seconds before the running action ends; 0 when none runs.
  float time_left() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace corva::tidewell::gui
