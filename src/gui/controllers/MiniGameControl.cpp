/*
 * Hosts one mini game as a control, passing it updates, drawing, input and its position, and keeps
 * the instruction line beside it. The hosting ends when the game finishes or when cancelled_ is
 * set, either by open_while_ turning false or by a press outside both the game and the line. Once
 * cancelled, the game gets no more updates. Placement goes through on_moved(), which is therefore
 * also called when the line is added or changes sides.
 */
#include "gui/controllers/MiniGameControl.hpp"

#include <algorithm>

#include "corva/kite/screens/events.hpp"
#include "gui/controllers/MiniGameBase.hpp"
#include "gui/controllers/MiniGameInstruction.hpp"

namespace corva::tidewell::gui {

namespace {

// Between the instruction's bottom and the game's top.
constexpr int instruction_gap = 2;

bool is_untaken(const kite::events::Event& event) { return event.processed_by() == nullptr; }

}  // namespace

MiniGameControl::MiniGameControl(std::shared_ptr<MiniGameBase> game) : game_(std::move(game)) {
  // Reads game_, as the parameter has been moved from; the game must not be null.
  set_dimensions(game_->size());
}

MiniGameControl::~MiniGameControl() = default;

void MiniGameControl::update(float dt) {
  // Asked before the game's update, so a game whose condition has lapsed cannot time out and
  // report in the same frame.
  if (open_while_ && !open_while_()) cancelled_ = true;
  if (!cancelled_) game_->update(dt);
}

bool MiniGameControl::is_finished() const { return cancelled_ || game_->is_finished(); }

void MiniGameControl::show_instruction(std::unique_ptr<MiniGameInstruction> instruction) {
  instruction_ = std::move(instruction);
  // The line becomes a sibling of this control, which must therefore already have a parent.
  parent()->add_child(*instruction_);
  on_moved();
}

void MiniGameControl::set_instruction_below(bool below) {
  instruction_below_ = below;
  on_moved();
}

math::Point2<int> MiniGameControl::instruction_offset(bool below) const {
  const Dimensions line = instruction_->dimensions();
  // For a game of 200 by 100 and a line of 120 by 20, x is 40 and y is 102 below or -22 above. A
  // line wider than the game gives a negative x.
  const int x = (dimensions().width - line.width) / 2;
  return {x, below ? dimensions().height + instruction_gap : -line.height - instruction_gap};
}

// The side is a parameter, so either side can be measured without switching to it. For a game of
// 200 by 100 with a 120 by 20 line above, the box runs from (0, -22) to (200, 100).
math::Rectangle2<int> MiniGameControl::extent(bool instruction_below) const {
  const math::Rectangle2<int> game({0, 0}, dimensions());
  if (!instruction_) return game;
  const math::Rectangle2<int> line(instruction_offset(instruction_below), instruction_->dimensions());
  return {std::min(game.left, line.left), std::min(game.top, line.top), std::max(game.right, line.right),
          std::max(game.bottom, line.bottom)};
}

kite::EventCatch MiniGameControl::do_catch_event(kite::events::Event& event) { return game_->catch_event(event); }

kite::EventProcessed MiniGameControl::do_process_event(kite::events::Event& event) {
  const auto* cursor = dynamic_cast<kite::CursorEvent*>(&event);
  if (cursor == nullptr || !is_untaken(event)) return false;
  if (hit_test(cursor->position())) {
    // Before the game answers: a press ends it and reports at once.
    if (dynamic_cast<kite::SelectPressEvent*>(&event) != nullptr) pressed_ = true;
    return game_->process_event(event);
  }
  // A press on the line that says what to do is no answer to the game.
  if (instruction_ && instruction_->hit_test(cursor->position())) return false;
  // Not consumed, so that the press still acts on the controls behind.
  if (dynamic_cast<kite::SelectPressEvent*>(&event) != nullptr) cancelled_ = true;
  return false;
}

void MiniGameControl::on_draw(Kite::Graphics& g) { game_->draw(&g); }

void MiniGameControl::on_moved() {
  game_->set_position(position());
  if (!instruction_) return;
  const Point at = position();
  const math::Point2<int> offset = instruction_offset(instruction_below_);
  // The offset is relative to the game's corner, while the line is placed in the parent's
  // coordinates.
  instruction_->set_position({at.x + offset.x, at.y + offset.y});
}

}  // namespace corva::tidewell::gui
