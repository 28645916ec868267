#pragma once

#include <functional>
#include <memory>

#include "gui/renderers/BasicRenderer.hpp"
#include "logic/GameActionListener.hpp"

namespace corva::tidewell::logic {
class Game;
}

namespace corva::tidewell::gui {

// A timer that draws nothing: once the first customer of the level wants to
// leave, it checks every second whether at least "open_lounges_percent" of
// the lounges stand free; when they do and still do "remind_time" seconds
// later, it calls the reminder (the desktop shows a message). A remind time
// that is not positive reminds at the next check rather than never. Both
// values are read at construction from "root/game/open-lounges-reminder".
class OpenLoungesReminderRenderer : public BasicRenderer, public logic::GameActionListener {
 public:
  explicit OpenLoungesReminderRenderer(logic::Game& game);
  ~OpenLoungesReminderRenderer() override;

  void set_on_remind(std::function<void()> on_remind);

  float open_lounges_percent() const;
  float remind_time() const;
  // Waiting out the remind time before reminding.
  bool is_reminding() const;

  // Renderer.
  bool is_finished() const override { return false; }
  void draw(Kite::Graphics&) override {}
  void draw_under(Kite::Graphics&) override {}
  void update(float dt) override;
  bool visible_when_paused() const override { return false; }
  math::Point2<int> sort_point() const override { return {0, 0}; }
  math::Rectangle2<int> bounds() const override;

  // Listener.
  void on_game_action(const logic::GameAction& action) override;
  bool is_finished() override { return false; }

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace corva::tidewell::gui
