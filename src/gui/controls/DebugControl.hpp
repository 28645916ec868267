#pragma once

#include <memory>

#include "corva/kite/screens/BasicStatic.hpp"

namespace corva::tidewell::core {
class Session;
}
namespace corva::tidewell::logic {
class Game;
}

namespace corva::tidewell::gui {

class ObstaclesMap;
class PositionsMap;
class PositionsNavigator;
class RendererManager;
class ScreenSystem;

// The developer's overlay over the level view, made only in tuning mode:
// letter keys switch drawings of the level's hidden structure on and off
// (the obstacle grid and its cells, the walk ways, the named places of the
// beach, the renderers' base points, the seller's planned paths); "L" lists
// them. Several may be on at once; they are drawn in the order of their key
// codes. An overlay whose input has not been handed over draws nothing. It
// only reads what it shows.
class DebugControl : public kite::BasicStatic {
 public:
  // Becomes a child of the parent. The screen system gives the screen's size
  // and, through its session controller, the session.
  DebugControl(kite::Control& parent, logic::Game& game, ScreenSystem& screen_system);
  // The same without a screen system.
  DebugControl(kite::Control& parent, logic::Game& game, core::Session& session, int screen_width,
               int screen_height);
  ~DebugControl() override;

  // The objects shown; each must outlive the control.
  void set_renderer_manager(const RendererManager& manager);
  void set_obstacles_map(const ObstaclesMap& map);
  void set_customers_walk_way(const PositionsMap& map);
  void set_shark_walk_way(const PositionsMap& map);
  void set_positions_navigator(const PositionsNavigator& navigator);

  // Key presses of the overlays' letters are consumed; the cursor position is
  // followed and left to others.
  kite::EventCatch do_catch_event(kite::events::Event& event) override;
  kite::EventProcessed do_process_event(kite::events::Event& event) override;
  void on_draw(Kite::Graphics& g) override;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace corva::tidewell::gui
