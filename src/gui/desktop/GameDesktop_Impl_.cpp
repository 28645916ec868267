/*
 * Builds the state of a resort level's desktop, takes it down again, and holds the services that
 * the level's other code calls to add renderers and listeners, walk subjects and pay out money.
 * The constructor wires members that point at one another, mostly through the shared game, session
 * and desktop. A walk goes through the subject's own trajectory controller over the level's
 * obstacle map. A payment is booked with the player and the mission first and shown on the screen
 * afterwards.
 */
#include "gui/desktop/GameDesktop_Impl_.hpp"

#include <cmath>

#include "core/CampaignPlayer.hpp"
#include "core/Profile.hpp"
#include "core/Session.hpp"
#include "core/data_paths.hpp"
#include "corva/kite/gui/Skin.hpp"
#include "corva/kite/config_keys.hpp"
#include "gui/characters/SubjectTrajectoryWaveController.hpp"
#include "gui/controllers/SubjectCommonProperty.hpp"
#include "gui/controls/DebugControl.hpp"
#include "gui/desktop/SubjectsUpToBuildingsPred.hpp"
#include "gui/screens/ScreenSystem.hpp"
#include "gui/screens/SessionControllerBase.hpp"
#include "logic/Customer.hpp"
#include "logic/CustomerRouter.hpp"
#include "logic/GameActionListener.hpp"
#include "logic/ItemSystem.hpp"
#include "logic/MissionBase.hpp"
#include "logic/Seller.hpp"
#include "logic/Subject.hpp"

namespace corva::tidewell::gui {

namespace {

constexpr const char* mission_over_animation_id = "root/game/mission-over-animation";

}  // namespace

GameDesktop::Impl_::Impl_(GameDesktop& owner, const std::shared_ptr<SessionControllerBase>& controller)
    : desktop(owner),
      screen_system(controller->screen_system()),
      session(controller->session()),
      item_system(std::make_shared<logic::ItemSystem>()),
      positions_navigator(session, session.current_beach_id()),
      level_maps(screen_system.screen_width(), screen_system.screen_height(), LevelMaps::default_cache_folder()),
      object_selector(owner),
      subject_action_controllers{SubjectActionController(&game), SubjectActionController(&game),
                                 SubjectActionController(&game)} {
  if (kite::config_keys::debug_tunning_mode_enabled.value())
    developer_overlay = std::make_unique<DebugControl>(desktop, game, screen_system);
  positions_navigator.load();
  const kite::Control::Dimensions screen{screen_system.screen_width(), screen_system.screen_height()};
  object_selector.set_position({0, 0});
  object_selector.set_dimensions(screen);
  if (developer_overlay) {
    developer_overlay->set_position({0, 0});
    developer_overlay->set_dimensions(screen);
  }
  // Drawing and object selection get the same order, so that both agree on which of two
  // overlapping objects is in front.
  const SubjectsUpToBuildingsPred depth_order(level_maps.obstacles_map());
  renderer_manager.set_draw_order(depth_order);
  object_selector.set_draw_order(depth_order);
  create_user_emulator();
  register_serving_listeners();
  create_items_ranger();
  items_balloon_controller.set_click_callback(
      [this](const std::shared_ptr<logic::Item>& trash) { on_trash_selected(trash); });
  set_up_balloon_places();
  load_mission_over_animation();
  mission_over_layer.set_position({0, 0});
  mission_over_layer.set_dimensions(screen);
  mission_over_layer.set_draw_function([this](Kite::Graphics* g) { draw_mission_over_animation(*g); });
  create_interface();
  // Both calls come after create_interface: the bonus effects lie above the panel, and the panel's
  // view shows the chain's level.
  place_bonus_effects();
  connect_click_chain_view();
}

GameDesktop::Impl_::~Impl_() {
  // This body runs before any member is destroyed, so the game and the renderers are emptied while
  // the controllers they were wired to still exist.
  game.reset();
  renderer_manager.clear();
}

void GameDesktop::Impl_::add_renderer(const std::shared_ptr<BasicRenderer>& renderer) {
  renderer_manager.add_renderer(renderer);
}

void GameDesktop::Impl_::add_listener(const std::shared_ptr<logic::GameActionListener>& listener) {
  listeners.push_back(listener);
}

void GameDesktop::Impl_::move_subject(const std::shared_ptr<logic::Subject>& subject, const math::Point2<float>& point,
                                      Arrival on_arrival, bool skip_same_cell) {
  // Done before the checks below, so a customer leaves its building even when no walk follows.
  if (const auto customer = std::dynamic_pointer_cast<logic::Customer>(subject))
    game.customer_router().leave_building(customer);
  const std::shared_ptr<SubjectCommonProperty> property = subject_common_property(*subject);
  // Without the property there is no walk, and on_arrival is not called.
  if (!property) return;
  // Made on the subject's first walk and used again for later ones.
  if (!property->trajectory_controller())
    property->set_trajectory_controller(
        std::make_shared<SubjectTrajectoryWaveController>(subject, &level_maps.obstacles_map()));
  // Rounds to the nearest whole point, halves away from zero: 10.5 becomes 11, where a bare cast
  // would give 10.
  const math::Point2<int> target{static_cast<int>(std::lround(point.x)), static_cast<int>(std::lround(point.y))};
  property->trajectory_controller()->move_to(target, skip_same_cell, std::move(on_arrival));
}

void GameDesktop::Impl_::add_money_effect(const math::Point2<int>& point, int amount,
                                          const math::Vector2<int>& message_offset) {
  if (amount < 1) return;
  // The cast drops the fraction: 5 at a multiplier of 1.5 is 7.5 and pays 7.
  const int paid = static_cast<int>(money_multiplier * static_cast<float>(amount));
  if (const auto player = session.current_profile()->find_property<core::CampaignPlayer>()) player->add_money(paid);
  if (const std::shared_ptr<logic::MissionBase>& mission = game.mission()) mission->add_money(paid);
  // From here on it is only display; with the mission over, the money above still counts but
  // nothing is shown.
  if (mission_over) return;
  show_money_message(point, paid, message_offset);
  add_coin_flights(point, paid);
}

void GameDesktop::Impl_::add_money(int amount, const math::Point2<int>& point) {
  // The message rises 170 from the point: at (400, 500) it floats to (400, 330).
  add_money_effect(point, amount, {0, -170});
}

// A level whose mission-over animation is missing or empty ends as soon as
// its mission is over instead of never.
void GameDesktop::Impl_::load_mission_over_animation() {
  // Made even when the skin gives no path, so the pointer is set and only the animation in it is
  // missing.
  mission_over_animation = std::make_shared<kite::a3d::AnimationRender>();
  kite::Skin& skin = *kite::properties_skin();
  const std::string path = skin.value(mission_over_animation_id, "path", "");
  if (!path.empty()) mission_over_animation->set_animation(skin.get_a3d_animation(core::data_path(path)));
}

}  // namespace corva::tidewell::gui
