#pragma once

#include <functional>
#include <memory>

#include "logic/GameActionListener.hpp"

namespace corva::tidewell::logic {
class Game;
}

namespace corva::tidewell::gui {

// Tells the desktop five times a second whether a waiting customer may be
// seated now: a lounge is free and not every cloakroom is taken by the
// customers at or walking to the cloakrooms. Game thread only.
class CustomersSelectionController : public logic::GameActionListener {
 public:
  using SelectableCallback = std::function<void(bool selectable)>;

  // The game is not owned and must outlive the controller.
  explicit CustomersSelectionController(logic::Game& game);
  ~CustomersSelectionController() override;
  CustomersSelectionController(const CustomersSelectionController&) = delete;
  CustomersSelectionController& operator=(const CustomersSelectionController&) = delete;

  // Called every 0.2 seconds, whether or not the value changed.
  void set_selectable_callback(SelectableCallback callback);
  void update(float dt);

  void on_game_action(const logic::GameAction& action) override;
  // Never: the controller lives as long as the level view.
  bool is_finished() override;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace corva::tidewell::gui
