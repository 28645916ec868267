#pragma once

#include <memory>

#include "logic/GameActionListener.hpp"

namespace corva::tidewell::core {
class Session;
}

namespace corva::tidewell::gui {

class TutorialRequests;

// Asks the tutorial for the hints tied to the level's events: the first
// walking customers, with a bonus or not (after a delay, following the
// customer who started it while it waits), customers who carry a bonus
// (after a delay, once per level, for one who comes once the tutorial lets
// that hint open: after the first lesson), every kind of bonus that shows
// up, and the shark's dive. A hint
// about a customer who left before the delay ran out waits for the next
// such customer. Every hint of the level is asked through its requests,
// which ask again for one refused while another showed; the session decides
// whether a hint is shown. The delays are the "delay" of
// "root/tutorial/controller/customer-appeared" and
// ".../customer-with-bonus-appeared" in the properties skin; a delay of 0 or
// less asks at the next update. Game thread only.
class TutorialActionsController : public logic::GameActionListener {
 public:
  // The session is not owned and must outlive the controller.
  explicit TutorialActionsController(core::Session& session);
  ~TutorialActionsController() override;
  TutorialActionsController(const TutorialActionsController&) = delete;
  TutorialActionsController& operator=(const TutorialActionsController&) = delete;

  void on_game_action(const logic::GameAction& action) override;
  // Never: the controller lives as long as the level view.
  bool is_finished() override;
  // The timed hints, then the hints that wait.
  void update(float dt);
  // Where the level asks for its hints.
  TutorialRequests& requests();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace corva::tidewell::gui
