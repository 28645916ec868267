#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "animation/AnimationRender.hpp"
#include "corva/kite/screens/FakeDrawingControl.hpp"
#include "corva/math/Point2.hpp"
#include "corva/math/Rectangle2.hpp"
#include "gui/desktop/GameDesktopSearching.hpp"
#include "gui/desktop/LevelMaps.hpp"
#include "gui/renderers/RendererManager.hpp"
#include "logic/Game.hpp"

namespace corva::tidewell::core {
class AnimationRender;
class ItemDescriptor;
class ItemPropertyHolder;
class SearchLevelDescriptor;
class Session;
}  // namespace corva::tidewell::core

namespace corva::tidewell::logic {
class Building;
class GameAction;
class Item;
class ItemSystem;
class SearchMissionBase;
class Seller;
}  // namespace corva::tidewell::logic

namespace corva::tidewell::gui {

class BasicRenderer;
class BuildingsViewCreator;
class DarknessControl;
class DebugControl;
class DecorsViewCreator;
class InterfaceSearching;
class ItemCursorControl;
class ItemsRangerControl;
class MovableTextRenderer;
class ObstaclesMap;
class ScreenSystem;
class SearchGameCreator;
class SpritesViewCreator;
class TutorialRequests;

// The whole state of a search level's desktop, in the order it is built;
// members go in the reverse order. The skin root of every unit is
// "root/game-searching".
//
// Calls into the items, hints and night seller block (its own units):
//   level start: create_seller_view(), create_items(), create_item_property_holders(), in this order;
//   the picker: on_item_hover(item, hovered) and on_item_selected(item);
//   the panel: on_hint() and on_hint_charged();
//   a click on the empty scene at night: move_seller(seller, point, nullptr) after dropping the seller's targets;
//   construction: set_hand_normal_cursor().
struct GameDesktopSearching::Impl {
  using Arrival = std::function<void()>;

  Impl(GameDesktopSearching& owner, const std::shared_ptr<SessionControllerBase>& controller);
  ~Impl();

  static constexpr const char* root = "root/game-searching";

  // The level and the scene.
  core::SearchLevelDescriptor& level() const;
  bool is_night() const;
  // The game's mission as a search mission; null before the level starts.
  std::shared_ptr<logic::SearchMissionBase> search_mission() const;
  ObstaclesMap& obstacles() const;
  void add_renderer(const std::shared_ptr<BasicRenderer>& renderer);
  void add_obstacle(const std::string& image_path, bool mirrored, const math::Point2<int>& position);
  int screen_width() const;
  int screen_height() const;

  // Construction.
  void place_layers();
  void create_debug_control();
  void load_darkness();
  void bind_panel();
  void load_night_animations();
  // Puts the control last among the owner's children, so that it is drawn
  // over the others and takes the input first.
  void raise_to_top(kite::Control& control);
  // The game screen is shown: the scene's own cursor takes over.
  void activate_cursor();
  void raise_cursor();

  // Drawing.
  void draw_sky(Kite::Graphics& g);
  void draw_mission_over(Kite::Graphics& g);
  void draw_effects(Kite::Graphics& g);

  // The level's start and stop.
  void start();
  void load_static_obstacles();
  void create_sprites_views();
  void replace_night_sky();
  // The beach's own picture goes back in place of the night: the beach's
  // sprites are shared by every level of the beach.
  void release_night_sky();
  void create_buildings_views();
  void create_decors_views();
  void place_seller();
  void show_panel();
  void stop();
  // What the balloons of the tutorial point at and keep to, told to the
  // tutorial's viewer while the level runs.
  void start_tutorial();
  void stop_tutorial();
  // The level's hints: the first one, the finds' at night, else the
  // magnifier's; the recharged magnifier's, while it is ready. A hint asked
  // while another shows comes after it, while the level runs.
  void ask_opening_hint();
  void ask_hint_charged_hint();
  void ask_tutorial(const std::string& action, std::function<bool()> reason = {});
  std::optional<math::Rectangle2<int>> tutorial_arrow_subject(const std::string& action) const;
  std::optional<math::Rectangle2<int>> find_to_take_first() const;
  int panel_bottom() const;

  // The frame and the dispatch of game actions.
  void update(float dt);
  void process_game_actions();
  void dispatch_game_actions(const logic::GameAction* actions, int n);
  void on_game_action(const logic::GameAction& action);
  void on_game_over();
  // The torch's light stands where the seller stands.
  void follow_seller_with_torch();
  void finish_level();

  // Pause, counted.
  void pause();
  void resume();

  // Input.
  bool process_event(kite::events::Event& event);
  bool process_key(int code);
  bool process_scene_click(const math::Point2<int>& point);

  // ---- Items, hints and the night seller ----
  // (GameDesktopSearching_Items.cpp, GameDesktopSearching_Hints.cpp,
  // GameDesktopSearching_Seller.cpp; the calls into them are listed above.)
  // The scene item of that name, and the level's description of it; empty
  // when the level has none.
  std::shared_ptr<logic::Item> scene_item(const std::string& id) const;
  std::shared_ptr<core::ItemDescriptor> item_descriptor(const std::string& id) const;
  void create_items();
  std::shared_ptr<logic::Item> create_item(const core::ItemDescriptor& descriptor);
  void create_item_property_holders();
  void on_item_hover(const std::shared_ptr<logic::Item>& item, bool hovered);
  void on_item_selected(const std::shared_ptr<logic::Item>& item);
  bool is_item_lit(const logic::Item& item) const;
  // Whether a click on it takes it now, light aside: the grabbing hand
  // promises no more than that.
  bool can_take_now(const logic::Item& item) const;
  // The lit items the seller's figure overlaps, drawn over her: where she
  // stops to fetch one, it stays in sight and can be clicked.
  void draw_items_over_seller(Kite::Graphics& g);
  void take_item(const std::shared_ptr<logic::Item>& item);
  bool can_take_item(const logic::Item& item, const core::ItemDescriptor& descriptor) const;
  void run_item_actions(const core::ItemDescriptor& descriptor);
  void set_items_visible(const std::vector<std::string>& ids, bool visible);
  // The item a find still wanted needs in hand, when the hand holds
  // something else or nothing; else empty.
  std::string missing_fit_item(const logic::Item& item) const;
  // A word floating over the clicked find that cannot be taken yet: what to
  // take first (GameDesktopSearching_Messages.cpp).
  void create_text_renderer();
  void tell_missing_fit_item(const logic::Item& item);
  void create_seller_view();
  void move_seller(const std::shared_ptr<logic::Seller>& seller, const math::Point2<int>& point, Arrival on_arrival);
  void move_seller(const std::shared_ptr<logic::Seller>& seller, const math::Point2<float>& point, Arrival on_arrival);
  void on_seller_reached_item(const std::weak_ptr<logic::Item>& item);
  void on_hint();
  // The id of a visible item the mission still wants, active ones first;
  // empty when there is none.
  std::string choose_hint_item() const;
  void show_hint_effect(const logic::Item& item);
  void on_hint_charged();
  void set_cursor(const std::string& name);
  void set_hand_normal_cursor();
  void set_hand_take_cursor();

  GameDesktopSearching& owner;
  ScreenSystem& screen_system;
  core::Session& session;
  // The current level, as the desktop is made for it.
  std::shared_ptr<core::SearchLevelDescriptor> descriptor;
  std::shared_ptr<DarknessControl> darkness;
  std::unique_ptr<DebugControl> debug_control;
  kite::FakeDrawingControl sky_drawer;
  kite::FakeDrawingControl mission_over_drawer;
  std::shared_ptr<InterfaceSearching> interface;
  // The obstacle grid of the scene (no positions maps on a search level).
  std::unique_ptr<LevelMaps> level_maps;
  RendererManager scene_renderers;
  // The hint stars, drawn over every other child by effects_drawer.
  RendererManager effect_renderers;
  kite::FakeDrawingControl effects_drawer;
  // Over the night seller's control, under the panel and the cursor.
  kite::FakeDrawingControl items_over_seller_drawer;
  std::unique_ptr<SpritesViewCreator> sprites_view_creator;
  std::unique_ptr<BuildingsViewCreator> buildings_view_creator;
  std::unique_ptr<DecorsViewCreator> decors_view_creator;
  std::vector<std::shared_ptr<logic::Building>> buildings;
  // The beach sprite's own animation while the night replaces it.
  std::shared_ptr<core::AnimationRender> day_sky;
  std::shared_ptr<logic::ItemSystem> items;
  std::unique_ptr<ItemsRangerControl> picker;
  bool started = false;
  std::shared_ptr<SearchGameCreator> creator;
  logic::Game game;
  std::vector<std::shared_ptr<core::ItemPropertyHolder>> item_holders;
  std::shared_ptr<ItemCursorControl> cursor;
  // While the level runs.
  std::unique_ptr<TutorialRequests> tutorial_requests;
  std::shared_ptr<MovableTextRenderer> text_renderer;
  std::shared_ptr<logic::Item> held_item;
  std::shared_ptr<kite::a3d::AnimationRender> top_render;
  std::shared_ptr<kite::a3d::AnimationRender> moon_render;
  std::shared_ptr<kite::a3d::AnimationRender> mission_over_render;
  bool mission_over = false;
  float mission_over_time = 0;
  // The level-complete or level-failed handler has fired.
  bool level_end_reported = false;
};

}  // namespace corva::tidewell::gui
