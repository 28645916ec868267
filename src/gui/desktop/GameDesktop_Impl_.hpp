#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "animation/AnimationRender.hpp"
#include "corva/kite/screens/FakeDrawingControl.hpp"
#include "corva/math/Point2.hpp"
#include "corva/math/Vector2.hpp"
#include "gui/characters/PositionsNavigator.hpp"
#include "gui/controllers/SubjectActionController.hpp"
#include "gui/controls/ObjSelector.hpp"
#include "gui/desktop/GameDesktop.hpp"
#include "gui/desktop/LevelMaps.hpp"
#include "gui/renderers/RendererManager.hpp"
#include "logic/Game.hpp"

namespace corva::tidewell::logic {
class GameAction;
class GameActionListener;
class GameCreator;
class Subject;
}

namespace corva::tidewell::gui {

class DebugControl;
class ScreenSystem;

// The whole state of a resort level's desktop, in the order it is built;
// members go in the reverse order. Views and controllers of the level that
// are not part of this desktop yet (orders, item selectors, the panel, the
// recycle bin, effects) plug in here as they come.
struct GameDesktop::Impl_ {
  using Arrival = std::function<void()>;

  Impl_(GameDesktop& desktop, const std::shared_ptr<SessionControllerBase>& session_controller);
  ~Impl_();

  // Set-up services.
  void add_renderer(const std::shared_ptr<BasicRenderer>& renderer);
  void add_listener(const std::shared_ptr<logic::GameActionListener>& listener);
  void move_subject(const std::shared_ptr<logic::Subject>& subject, const math::Point2<float>& point,
                    Arrival on_arrival = nullptr);
  // Pays the amount (times the money bonus) to the player and the mission.
  void add_money_effect(const math::Point2<int>& point, int amount, const math::Vector2<int>& message_offset);
  void add_money(int amount, const math::Point2<int>& point);
  void load_mission_over_animation();
  void draw_mission_over_animation(Kite::Graphics& g);

  // The frame and the dispatch of game actions.
  void update(float dt);
  void process_game_actions();
  void dispatch_game_actions(const logic::GameAction* actions, int n);
  void on_game_action(const logic::GameAction& action);
  void on_game_started();
  void on_game_over();
  void on_bonus_appeared(const logic::GameAction& action);
  void on_bonus_disappeared(const logic::GameAction& action);
  void drop_finished_listeners();
  void watch_level_time(float dt);

  // The level's start and stop.
  void start_game();
  void stop_game();
  void register_selectable_buildings();
  void register_lounge_listeners();
  void create_renderers();
  void create_rescuer_views();
  void hide_owned_robot_station();
  void preload_item_selector_animations();

  // Input.
  bool process_event(kite::events::Event& event);
  void change_seller_speed(float step);

  GameDesktop& desktop;
  ScreenSystem& screen_system;
  const std::shared_ptr<SessionControllerBase>& session_controller;
  core::Session& session;
  std::shared_ptr<logic::ItemSystem> item_system;
  std::shared_ptr<logic::GameCreator> game_creator;
  bool started = false;
  logic::Game game;
  RendererManager renderer_manager;
  PositionsNavigator positions_navigator;
  LevelMaps level_maps;
  ObjSelector object_selector;
  std::unique_ptr<DebugControl> developer_overlay;
  SubjectActionController subject_action_controllers[3];
  std::vector<std::shared_ptr<logic::GameActionListener>> listeners;
  float money_multiplier = 1.0f;
  bool trash_disabled = false;
  bool mission_over = false;
  // The level-complete or level-failed handler has fired.
  bool level_end_reported = false;
  std::shared_ptr<kite::a3d::AnimationRender> mission_over_animation;
  float mission_over_time_left = 0;
  kite::FakeDrawingControl mission_over_layer;
};

}  // namespace corva::tidewell::gui
