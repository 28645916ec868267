#pragma once

#include <memory>

#include "corva/kite/screens/Control.hpp"

namespace corva::tidewell::gui {

class MiniGameBase;

// Hosts one mini-game on the level: hands it the cursor events that lie on
// the control, draws it, and keeps its position. A left press elsewhere that
// no control has taken cancels the game without a result, and still reaches
// the controls behind.
class MiniGameControl : public kite::Control {
 public:
  // Sized to the game; the owner places the control afterwards.
  explicit MiniGameControl(std::shared_ptr<MiniGameBase> game);
  ~MiniGameControl() override;

  void update(float dt);
  // The game is over or the player cancelled it.
  bool is_finished() const;
  bool is_cancelled() const { return cancelled_; }
  MiniGameBase& game() const { return *game_; }

  kite::EventCatch do_catch_event(kite::events::Event& event) override;
  kite::EventProcessed do_process_event(kite::events::Event& event) override;
  void on_draw(Kite::Graphics& g) override;
  void on_moved() override;

 private:
  std::shared_ptr<MiniGameBase> game_;
  bool cancelled_ = false;
};

}  // namespace corva::tidewell::gui
