#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "animation/AnimationRender.hpp"
#include "corva/kite/screens/FakeDrawingControl.hpp"
#include "corva/math/Point2.hpp"
#include "corva/math/Rectangle2.hpp"
#include "corva/math/Vector2.hpp"
#include "gui/characters/PositionsNavigator.hpp"
#include "gui/characters/SubjectAnimationDirectionId.hpp"
#include "gui/controllers/BuildingsParkingController.hpp"
#include "gui/controllers/ClickChainAnimationController.hpp"
#include "gui/controllers/CustomerActionController.hpp"
#include "gui/controllers/CustomerOrderMatchingController.hpp"
#include "gui/controllers/CustomersSelectionController.hpp"
#include "gui/controllers/ItemsBalloonController.hpp"
#include "gui/controllers/MiniGameControl.hpp"
#include "gui/controllers/MiniGameFactory.hpp"
#include "gui/controllers/OrderGenerator.hpp"
#include "gui/controllers/SellerActionsPlayer.hpp"
#include "gui/controllers/SubjectActionController.hpp"
#include "gui/controllers/TutorialActionsController.hpp"
#include "gui/controls/BonusesEffectsControl.hpp"
#include "gui/controls/ObjSelector.hpp"
#include "gui/controls/SellerBusyBar.hpp"
#include "gui/desktop/GameDesktop.hpp"
#include "gui/desktop/LevelMaps.hpp"
#include "gui/renderers/OwnRandomSequence.hpp"
#include "gui/renderers/RendererManager.hpp"
#include "logic/BuildingKind.hpp"
#include "logic/Customer.hpp"
#include "logic/Game.hpp"

namespace corva::tidewell::core {
class BuildingUpgrade;
}

namespace corva::tidewell::logic {
class BonusBase;
class Building;
class Cleaner;
class CustomerRouter;
class GameAction;
class GameActionCustomerWantsToLeave;
class GameActionListener;
class GameCreator;
class Item;
class Seller;
class Shark;
class SharkBonus;
class Subject;
}

namespace corva::tidewell::gui {

class BuildingItemsSelectorManager;
class Interface;
class HighlightBuildingsItemsRenderer;
class ItemsRangerControl;
class DebugControl;
class RecycleBinControl;
class CleanerNavigatorPropertyBase;
class SubjectAnimationControllerBase;
class SubjectFakeAnimationController;
class ScreenSystem;
class SubjectRenderer;
class UserNavigatorRenderer;
class UserEmulatorController;
class MovableTextRenderer;
class OpenLoungesReminderRenderer;
class ParticlesRenderer;
class CoinRenderer;

// The customers waiting to be seated, in the line's order.
std::vector<std::shared_ptr<logic::Customer>> waiting_customers(const logic::CustomerRouter& router);

// The whole state of a resort level's desktop, in the order it is built;
// members go in the reverse order. Views and controllers of the level that
// are not part of this desktop yet (item selectors, the panel, the recycle
// bin, effects) plug in here as they come.
struct GameDesktop::Impl_ {
  using Arrival = std::function<void()>;

  Impl_(GameDesktop& desktop, const std::shared_ptr<SessionControllerBase>& session_controller);
  ~Impl_();

  // Set-up services.
  void add_renderer(const std::shared_ptr<BasicRenderer>& renderer);
  void add_listener(const std::shared_ptr<logic::GameActionListener>& listener);
  // skip_same_cell: no walk and no arrival when the subject stands in, or is
  // bound for, the point's cell.
  void move_subject(const std::shared_ptr<logic::Subject>& subject, const math::Point2<float>& point,
                    Arrival on_arrival = nullptr, bool skip_same_cell = false);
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
  void register_lounge_listeners();
  void create_renderers();
  void create_rescuer_views();
  void hide_owned_robot_station();
  void preload_item_selector_animations();

  // Input.
  bool process_event(kite::events::Event& event);
  void change_seller_speed(float step);

  // ---- Customers and the seller -------------------------------------------
  // Callbacks that outlive a customer do nothing once it has gone.
  using CustomerStep = std::function<void(const std::shared_ptr<logic::Customer>&)>;
  static Arrival for_customer(const std::shared_ptr<logic::Customer>& customer, CustomerStep step);

  // Set-up and the frame's part of serving.
  void register_serving_listeners();
  void create_customers_selection_controller();
  void update_serving_controllers(float dt);

  // Customers' views, their way in and their way off the beach.
  void create_customer_views(const std::shared_ptr<logic::Customer>& customer);
  void on_customers_selection_changed(bool enabled);
  void on_customer_request(const logic::GameAction& action);
  void on_customer_wants_to_leave(const logic::GameAction& action);
  void on_customer_served(const logic::GameAction& action);
  void play_customer_satisfied_stand(const std::shared_ptr<logic::Customer>& customer);
  void on_customer_satisfied_stand_end(const std::shared_ptr<logic::Customer>& customer);
  // The leaving customer's game action goes along to the trash step.
  using Leaving = std::shared_ptr<const logic::GameActionCustomerWantsToLeave>;
  void on_customer_goodbye(const std::shared_ptr<logic::Customer>& customer, const Leaving& leaving);
  void on_customer_goodbye_end(const std::shared_ptr<logic::Customer>& customer, const Leaving& leaving);
  void on_customer_reached_shower(const std::shared_ptr<logic::Customer>& customer);
  void show_shower_effect(const std::shared_ptr<logic::Customer>& customer);
  void send_customer_to_exit(const std::shared_ptr<logic::Customer>& customer);
  math::Point2<int> nearest_customer_exit(const std::shared_ptr<logic::Customer>& customer) const;
  void on_customer_reached_exit(const std::shared_ptr<logic::Customer>& customer);
  void send_scared_customer_away(const std::shared_ptr<logic::Customer>& customer);
  void say_goodbye_to_customers();
  void play_customer_goodbye(const std::shared_ptr<logic::Customer>& customer);
  float customer_selection_alpha() const;

  // A seated customer's walk to its buildings, through the cloakroom.
  void on_customer_wants_to_building(const logic::GameAction& action);
  void on_customer_reached_building(const std::shared_ptr<logic::Customer>& customer,
                                    const std::weak_ptr<logic::Building>& building);
  void on_customer_visit_building(const logic::GameAction& action);
  void on_customer_reached_cloakroom(const std::shared_ptr<logic::Customer>& customer,
                                     const std::weak_ptr<logic::Building>& cloakroom);
  void on_customer_left_cloakroom(const std::shared_ptr<logic::Customer>& customer);
  void on_customer_reached_lounge(const std::shared_ptr<logic::Building>& lounge,
                                  const std::shared_ptr<logic::Customer>& customer);
  float building_visit_delay(logic::BuildingKind kind) const;
  // The player's upgrade of the kind on this beach; null when none is owned.
  const core::BuildingUpgrade* owned_upgrade(logic::BuildingKind kind) const;

  // Seating, the seller's errands and the order clicks.
  // The reason is set whenever the answer is no (see the seller's unit).
  bool can_seat_customer(const std::shared_ptr<logic::Customer>& customer, int& reason);
  void on_customer_selected(const std::shared_ptr<logic::Customer>& customer);
  void on_waiting_customer_hover(bool hovered, const std::shared_ptr<logic::Customer>& customer);
  // The pointer over a waiting customer who cannot be seated shows why; the
  // reason follows the cloakrooms and lounges while it stays there.
  void explain_seating(int reason);
  void refresh_seating_explanation();
  void on_seated_customer_selected(const std::shared_ptr<logic::Customer>& customer);
  void on_seated_customer_hover(bool hovered, const std::shared_ptr<logic::Customer>& customer);
  void on_seated_customer_state(bool selectable, const std::shared_ptr<logic::Customer>& customer);
  void on_building_selected(const std::shared_ptr<logic::Building>& building);
  void create_seller_views();
  void give_seller_item(const std::shared_ptr<logic::Seller>& seller, const std::string& name);
  void on_order_selected(const std::shared_ptr<logic::Customer>& customer);
  void on_seller_reached_customer(const std::shared_ptr<logic::Customer>& customer);
  void park_seller();
  void on_seller_parked();
  void on_seller_reached_building_item(const std::shared_ptr<logic::Building>& building,
                                       const std::shared_ptr<logic::Item>& item);
  bool make_room_for_building_item(logic::ItemSystem& items);
  // ---------------------------------------------------------------------------

  // ---- Cleaners and the recycle bin ----
  // The bin's drop point: where cleaners and the seller empty their hands.
  math::Point2<int> recycle_bin_position() const;
  void create_recycle_bin();
  void on_recycle_bin_clicked();
  void on_reached_recycle_bin(const std::weak_ptr<logic::Cleaner>& cleaner);
  void remove_trash_items(logic::ItemSystem& items);
  // At the game's start: the cleaner's views; the bin is the seller's alone
  // when someone else cleans.
  void set_up_cleaner();
  // Every cleaner step copes with a level without a cleaner (a robot level
  // played without the robot).
  void create_cleaner_views();
  std::shared_ptr<CleanerNavigatorPropertyBase> create_cleaner_navigator_property(
      const std::shared_ptr<logic::Cleaner>& cleaner);
  std::shared_ptr<SubjectAnimationControllerBase> create_cleaner_animation_controller(
      const std::shared_ptr<logic::Cleaner>& cleaner);
  std::shared_ptr<SubjectFakeAnimationController> create_cleaner_fake_animation_controller(
      const std::shared_ptr<logic::Cleaner>& cleaner);
  void on_cleaner_took_trash(const std::weak_ptr<logic::Item>& trash);
  void on_cleaner_end_clean(const std::weak_ptr<logic::Cleaner>& cleaner, const std::weak_ptr<logic::Item>& trash);

  // ---- Drawing and item-taking effects ----
  void preload_skin_animation(const std::string& skin_path);
  // The player's guide markers, drawn above the scene.
  void create_user_navigator();
  void on_customer_took_item(const logic::GameAction& action);

  // ---- The shark ----
  // The fin comes first along its lane; the shark itself follows, swims its
  // path and can be clicked until it dives.
  void on_shark_bonus_appeared(const std::shared_ptr<logic::SharkBonus>& bonus);
  void on_shark_appeared(const std::shared_ptr<logic::SharkBonus>& bonus, bool direction);
  void add_shark_links(SubjectRenderer& renderer, const std::shared_ptr<logic::SharkBonus>& bonus);
  void on_shark_path_end(const std::weak_ptr<logic::SharkBonus>& bonus);
  void on_shark_selected(const math::Point2<int>& point, const std::weak_ptr<logic::Shark>& shark);
  void throw_rescuer_at(const logic::Shark& shark);
  void show_shark_hit_effect(const math::Point2<int>& point);
  void on_shark_wants_to_dive(const logic::GameAction& action);
  int tower_shark_damage_money() const;
  void on_shark_dived(const std::weak_ptr<logic::Shark>& shark);
  void on_shark_select_customer(const logic::GameAction& action);
  void on_shark_reset_customer(const logic::GameAction& action);
  void restore_shark_direction(const std::weak_ptr<logic::Shark>& shark, SubjectAnimationDirectionId direction);

  // ---- Buildings and trash ----
  void make_buildings_selectable();
  void on_building_item_selected(const std::weak_ptr<logic::Building>& building,
                                 const std::weak_ptr<logic::Item>& item);
  void on_customer_left_building(const logic::GameAction& action);
  void on_trash_selected(const std::weak_ptr<logic::Item>& item);
  void on_cleaner_reached_trash(const std::weak_ptr<logic::Cleaner>& cleaner, const std::weak_ptr<logic::Item>& item);
  // Pays for the trash instead, leaves trash or opens the lounge again.
  void trash_step(const logic::GameActionCustomerWantsToLeave& leaving);
  // False, with nothing left, when the skin has no trash pictures to draw from.
  bool put_trash_on_lounge(const std::shared_ptr<logic::Building>& lounge);
  void on_open_lounge_reminder();
  void disable_trash_clicks_for_robot();

  // ---- Building items selectors ----
  // A fresh manager for the level: the buttons of every clickable building.
  void register_buildings_item_selectors();
  void update_buildings_item_selectors(float dt);
  // The button that shows the item (by its id, or its name for an item
  // without one); none when no selector shows it.
  std::optional<math::Point2<int>> item_button_position(const std::string& item) const;

  // ---- Where the balloons over the beach go ----
  void set_up_balloon_places();
  // The layer of the balloons over litter joins the desktop right before the
  // item buttons: under them and under the guests' balloons, which come later.
  void attach_litter_balloons();
  math::Point2<int> order_balloon_place(const CustomerOrderControl& balloon,
                                        const math::Rectangle2<int>& wanted) const;
  math::Point2<int> litter_balloon_place(const CustomerOrderControl& balloon,
                                         const math::Rectangle2<int>& wanted) const;
  // The balloon of what the seller carries, moved off its place by `kept`
  // the frame before.
  math::Point2<int> carried_items_balloon_place(const math::Rectangle2<int>& wanted,
                                                const math::Vector2<int>& kept) const;
  // Boxes on the screen in the desktop's coordinates.
  std::vector<math::Rectangle2<int>> on_desktop(std::vector<math::Rectangle2<int>> on_screen) const;
  std::vector<math::Rectangle2<int>> item_button_boxes() const;
  // What a balloon over the beach never covers: the item buttons and the
  // panel's elements.
  std::vector<math::Rectangle2<int>> balloon_must_keepouts() const;
  // The tutorial's balloons that show over the level.
  std::vector<math::Rectangle2<int>> hint_balloon_boxes() const;
  std::vector<math::Rectangle2<int>> order_balloon_boxes(const CustomerOrderControl* except) const;
  std::vector<math::Rectangle2<int>> litter_balloon_boxes(const CustomerOrderControl* except) const;
  std::vector<math::Rectangle2<int>> figure_boxes(const logic::Obj* except) const;

  // ---- Floating messages and particles ----
  // Both made with the level's renderers, in the scene's order.
  void create_particles_renderer();
  void create_text_renderer();
  // The message of a path of the language skin: its text, floating from the
  // path's "/start" to its "/end" position.
  void show_message(const std::string& path);
  // A given text in the look of the path, floating from start to end.
  void show_text(const std::string& path, const std::wstring& text, const math::Point2<int>& start,
                 const math::Point2<int>& end);
  // The particle effect of a path of the common skin, at the position.
  void start_particles(const std::string& path, const math::Point2<int>& position);
  // "+<paid>" floating from the point to the point + offset.
  void show_money_message(const math::Point2<int>& point, int paid, const math::Vector2<int>& offset);

  // ---- The automatic player and the seller's timed actions ----
  // With "game/@user_emulator_enabled" only.
  void create_user_emulator();
  void play_seller_welcome();
  void play_seller_cream();
  // Only items taken at a food building have a serving action.
  void play_seller_take_animation(const logic::Building& building, const logic::Item& item);
  void on_seller_take_animation_end();
  float food_serving_speed() const;

  // ---- The click chain ----
  // Registers the chain as a listener and binds its effects.
  void register_click_chain();
  // The panel's view shows the chain's level.
  void connect_click_chain_view();
  // The level's common settings switch the chain on or off.
  void apply_click_chain_setting();
  void on_click_chain_stage(int old_stage, int new_stage);
  void on_click_chain_reset();

  // ---- Mini-games ----
  // Offers the item's mini-game, by a roll against "game/@minigames_probability".
  void roll_minigame(const logic::Building& building, const std::shared_ptr<logic::Item>& item);
  void on_minigame_result(float result, const std::weak_ptr<logic::Item>& item);
  void add_minigame_control(const std::shared_ptr<MiniGameControl>& control);
  // Beside the building, on the screen and clear of what the player must still see and click.
  void place_minigame(MiniGameControl& control, const logic::Building& building);
  void update_minigames(float dt);
  void drop_finished_minigames();
  // The games still running with their lines, on the screen.
  std::vector<math::Rectangle2<int>> running_minigame_boxes() const;

  // ---- The items ranger and the highlight of buildings' items ----
  void create_items_ranger();
  // Off the desktop on robot levels, on it otherwise.
  void attach_items_ranger_for_cleaner();
  void update_items_ranger(float dt);
  void create_highlight_renderer();
  // The tutorial's switch of the highlight.
  void on_tutorial_highlight(bool value);

  // ---- The in-game panel ----
  // Built hidden with the level, its menu button asking for the break menu.
  void create_interface();
  // At the level's start: the mission's view, the slide-in, shown over the scene.
  void start_interface();
  void update_interface(float dt);
  // Customer bonuses only; a bonus going hides the slot only while it is the one shown.
  void on_interface_bonus_appeared(const std::shared_ptr<logic::BonusBase>& bonus);
  void on_interface_bonus_disappeared(const std::shared_ptr<logic::BonusBase>& bonus);

  // ---- Coin flights ----
  // The coins of a payment, on the 3-D display only.
  void add_coin_flights(const math::Point2<int>& point, int paid);
  // Coins from the seller to the click chain's gauge.
  void on_click_chain_added();
  void add_coin_flight(const std::shared_ptr<CoinRenderer>& coin);

  // ---- Open lounges and the removal of items ----
  // Over the lounges: the effect when one is free again and the reminder
  // when many stay free; the strips where items vanish from the level.
  void create_open_lounges_renderer();
  void create_items_removal_renderer();
  void create_lounges_reminder();

  // ---- The bonus effects ----
  // Hears the game actions right after the click chain.
  void register_bonus_effects();
  // Over the whole screen, above the panel.
  void place_bonus_effects();

  // ---- The tutorial ----
  // The level's hints and the tutorial viewer's highlight of the items.
  void start_tutorial();
  void update_tutorial(float dt);
  void stop_tutorial();
  // What a balloon pointing at the object keeps clear of; none when nothing
  // of it shows.
  std::optional<math::Rectangle2<int>> tutorial_subject_box(const logic::Obj& object) const;
  // The object as drawn, without what belongs to it: the balloon's tail ends on it.
  std::optional<math::Rectangle2<int>> tutorial_figure_box(const logic::Obj& object) const;
  // Whether the object is still what a hint about it is about.
  bool is_tutorial_subject(const logic::Obj& object);
  // The litter in the level's item system that is this object; empty when none.
  std::shared_ptr<logic::Item> litter_of(const logic::Obj& object) const;
  math::Rectangle2<int> scene_room() const;
  std::vector<math::Rectangle2<int>> tutorial_targets();
  // What the hint of the action (about the object, when given) points its
  // arrow at now; none when that needs nothing.
  std::optional<math::Rectangle2<int>> tutorial_arrow_subject(const std::string& action, const logic::Obj* object);
  std::optional<math::Rectangle2<int>> wanted_item_button() const;
  // Asks for the hint, asked again while another shows and its reason
  // holds (see TutorialRequests); nothing before the level has started.
  void ask_tutorial(const std::string& action, std::function<bool()> reason = {});
  // The same for a hint that follows the object while it is what the hint
  // is about.
  void ask_tutorial_for(const std::string& action, const std::shared_ptr<logic::Obj>& object);
  // The hint of an order for what a building holds, while one asks for it.
  void ask_building_items_hint();
  // Shows the hint at its own place, its arrow on the object, while the
  // object is in the game.
  void show_tutorial_hint_about(const std::string& action, const std::shared_ptr<logic::Obj>& object);
  void withdraw_impossible_tutorial_action();
  void show_hand_over_hint(const logic::Item& taken);
  void show_customer_left_lounge_hint(const std::shared_ptr<logic::Customer>& customer);

  GameDesktop& desktop;
  ScreenSystem& screen_system;
  core::Session& session;
  std::shared_ptr<logic::ItemSystem> item_system;
  std::shared_ptr<logic::GameCreator> game_creator;
  bool started = false;
  logic::Game game;
  RendererManager renderer_manager;
  PositionsNavigator positions_navigator;
  std::shared_ptr<OrderGenerator> order_generator = std::make_shared<OrderGenerator>(game, session);
  LevelMaps level_maps;
  ObjSelector object_selector;
  std::unique_ptr<DebugControl> developer_overlay;
  CustomerActionController customer_action_controller{
      game, session, positions_navigator,
      [this](const std::shared_ptr<logic::Customer>& customer, const math::Point2<float>& point,
             CustomerActionController::Callback on_arrival) { move_subject(customer, point, std::move(on_arrival)); }};
  SubjectActionController subject_action_controllers[3];
  std::vector<std::shared_ptr<logic::GameActionListener>> listeners;
  std::shared_ptr<BuildingsParkingController> buildings_parking_controller =
      std::make_shared<BuildingsParkingController>(game, session, positions_navigator);
  // Waiting customers may be seated now; they are dimmed while not.
  bool customers_selectable = true;
  // The waiting customer under the pointer, and the refusal its tooltip tells.
  std::weak_ptr<logic::Customer> hovered_waiting_customer;
  int explained_seating_refusal = -1;
  std::shared_ptr<CustomersSelectionController> customers_selection_controller;
  std::shared_ptr<CustomerOrderMatchingController> order_matching_controller =
      std::make_shared<CustomerOrderMatchingController>(game);
  float money_multiplier = 1.0f;
  bool trash_disabled = false;
  bool mission_over = false;
  // The level-complete or level-failed handler has fired.
  bool level_end_reported = false;
  std::shared_ptr<kite::a3d::AnimationRender> mission_over_animation;
  float mission_over_time_left = 0;
  kite::FakeDrawingControl mission_over_layer;
  // ---- Cleaners and the recycle bin ----
  std::shared_ptr<RecycleBinControl> recycle_bin;
  // ---- Drawing and item-taking effects ----
  std::shared_ptr<UserNavigatorRenderer> user_navigator;
  // ---- Buildings and trash ----
  // The balloons over the trash lying on lounges, which take the clicks on
  // it; on a layer of their own under the item buttons and the order balloons.
  kite::FakeDrawingControl litter_balloons_layer;
  ItemsBalloonController items_balloon_controller{litter_balloons_layer, item_system};
  // ---- Building items selectors ----
  std::shared_ptr<BuildingItemsSelectorManager> building_items_selector_manager;
  // ---- Floating messages and particles ----
  std::shared_ptr<ParticlesRenderer> particles_renderer;
  std::shared_ptr<MovableTextRenderer> text_renderer;
  // ---- The automatic player and the seller's timed actions ----
  // Shared with the seller's cleaning navigator, which holds it weakly.
  std::shared_ptr<SellerActionsPlayer> seller_actions = std::make_shared<SellerActionsPlayer>(game);
  // Over the seller while an action holds him for a while.
  std::unique_ptr<SellerBusyBar> seller_busy_bar;
  std::shared_ptr<UserEmulatorController> user_emulator;
  // ---- The click chain ----
  std::shared_ptr<ClickChainAnimationController> click_chain_controller =
      std::make_shared<ClickChainAnimationController>(session);
  // ---- Mini-games ----
  MiniGameFactory minigame_factory{session};
  // In the order they started; each is updated in that order.
  std::vector<std::shared_ptr<MiniGameControl>> minigame_controls;
  // ---- The items ranger and the highlight of buildings' items ----
  std::shared_ptr<ItemsRangerControl> items_ranger;
  std::shared_ptr<HighlightBuildingsItemsRenderer> highlight_renderer;
  // ---- The in-game panel ----
  std::shared_ptr<Interface> interface;
  // ---- Coin flights ----
  std::shared_ptr<OwnRandomSequence> coin_sequence = std::make_shared<OwnRandomSequence>();
  // ---- Open lounges and the removal of items ----
  std::shared_ptr<OpenLoungesReminderRenderer> lounges_reminder;
  // ---- The bonus effects ----
  std::shared_ptr<BonusesEffectsControl> bonus_effects =
      std::make_shared<BonusesEffectsControl>(&desktop, &game, &session);
  // ---- The tutorial ----
  std::shared_ptr<TutorialActionsController> tutorial_actions;
  // What each hint at a fixed place was shown about, by action.
  std::map<std::string, std::weak_ptr<logic::Obj>> tutorial_hint_objects;
};

}  // namespace corva::tidewell::gui
