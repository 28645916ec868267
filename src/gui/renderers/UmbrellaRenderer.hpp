#pragma once

#include <memory>
#include <string>

#include "gui/renderers/BasicRenderer.hpp"
#include "logic/GameActionListener.hpp"

namespace corva::tidewell::logic {
class Building;
}

namespace corva::tidewell::gui {

// The umbrella of one building, open or closed: it starts closed, opens and
// closes when a customer takes the umbrella items of the building, and closes
// when the building's customer wants to leave. It follows the building's
// position and is drawn only while the building is shown.
class UmbrellaRenderer : public BasicRenderer, public logic::GameActionListener {
 public:
  // path: the skin node with the "open" and "close" images and their "base".
  UmbrellaRenderer(const std::shared_ptr<logic::Building>& building, const std::string& path);
  ~UmbrellaRenderer() override;

  bool is_open() const;

  bool is_finished() const override;
  void draw(Kite::Graphics& g) override;
  void draw_under(Kite::Graphics&) override {}
  void update(float dt) override;
  bool visible_when_paused() const override { return true; }
  math::Point2<int> sort_point() const override;

  void on_game_action(const logic::GameAction& action) override;
  bool is_finished() override { return false; }

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace corva::tidewell::gui
