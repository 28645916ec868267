#pragma once

#include <functional>
#include <memory>

#include "corva/kite/screens/Control.hpp"
#include "corva/math/Rectangle2.hpp"

namespace corva::tidewell::gui {

class MiniGameBase;
class MiniGameInstruction;

// Hosts one mini-game on the level: hands it the cursor events that lie on
// the control, draws it, and keeps its position. A left press elsewhere that
// no control has taken cancels the game without a result, and still reaches
// the controls behind. It may carry a line over the game that says what to
// do; presses on that line neither play nor cancel the game.
class MiniGameControl : public kite::Control {
 public:
  // Sized to the game; the owner places the control afterwards.
  explicit MiniGameControl(std::shared_ptr<MiniGameBase> game);
  ~MiniGameControl() override;

  // Updates the game unless it was cancelled: a cancelled game must not
  // report a result afterwards (its mission time running out).
  void update(float dt);
  // The game is cancelled at the first update in which the condition no
  // longer holds (the seller has walked away from the building).
  void set_open_while(std::function<bool()> condition) { open_while_ = std::move(condition); }
  // The game is over or the player cancelled it.
  bool is_finished() const;
  bool is_cancelled() const { return cancelled_; }
  // The player has pressed the left button on the game (a game whose time
  // ran out was not played).
  bool was_pressed() const { return pressed_; }
  MiniGameBase& game() const { return *game_; }

  // Shows the line centred over the game (or under it), beside the control
  // in its parent (the control must have one); it goes with the control.
  void show_instruction(std::unique_ptr<MiniGameInstruction> instruction);
  const MiniGameInstruction* instruction() const { return instruction_.get(); }
  void set_instruction_below(bool below);
  // What the control shows, relative to its position: the game's rectangle,
  // and the instruction's over it (or under it) when there is one.
  math::Rectangle2<int> extent() const { return extent(instruction_below_); }
  math::Rectangle2<int> extent(bool instruction_below) const;

  kite::EventCatch do_catch_event(kite::events::Event& event) override;
  kite::EventProcessed do_process_event(kite::events::Event& event) override;
  void on_draw(Kite::Graphics& g) override;
  void on_moved() override;

 private:
  math::Point2<int> instruction_offset(bool below) const;

  std::shared_ptr<MiniGameBase> game_;
  bool cancelled_ = false;
  bool pressed_ = false;
  std::function<bool()> open_while_;
  std::unique_ptr<MiniGameInstruction> instruction_;
  bool instruction_below_ = false;
};

}  // namespace corva::tidewell::gui
