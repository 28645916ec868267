#include "gui/controllers/MiniGameControl.hpp"

#include "corva/kite/screens/events.hpp"
#include "gui/controllers/MiniGameBase.hpp"

namespace corva::tidewell::gui {

namespace {

bool is_untaken(const kite::events::Event& event) { return event.processed_by() == nullptr; }

}  // namespace

MiniGameControl::MiniGameControl(std::shared_ptr<MiniGameBase> game) : game_(std::move(game)) {
  set_dimensions(game_->size());
}

MiniGameControl::~MiniGameControl() = default;

void MiniGameControl::update(float dt) { game_->update(dt); }

bool MiniGameControl::is_finished() const { return cancelled_ || game_->is_finished(); }

kite::EventCatch MiniGameControl::do_catch_event(kite::events::Event& event) { return game_->catch_event(event); }

kite::EventProcessed MiniGameControl::do_process_event(kite::events::Event& event) {
  const auto* cursor = dynamic_cast<kite::CursorEvent*>(&event);
  if (cursor == nullptr || !is_untaken(event)) return false;
  if (hit_test(cursor->position())) return game_->process_event(event);
  // Not consumed, so that the press still acts on the controls behind.
  if (dynamic_cast<kite::SelectPressEvent*>(&event) != nullptr) cancelled_ = true;
  return false;
}

void MiniGameControl::on_draw(Kite::Graphics& g) { game_->draw(&g); }

void MiniGameControl::on_moved() { game_->set_position(position()); }

}  // namespace corva::tidewell::gui
