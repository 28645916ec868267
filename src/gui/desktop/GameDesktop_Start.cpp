/*
 * Brings a beach level up on the desktop and takes it down again. Starting runs in stages: the
 * logic game is started first, then the positions maps are loaded for the current beach, then
 * views, renderers and listeners are built from the buildings and seller the game holds, and the
 * tutorial and interface come last. Later steps look up what earlier ones registered, such as a
 * building's property or the seller's trajectory controller, so their order matters. Stopping
 * resets the tutorial, the game and the renderers.
 */
#include "core/CampaignPlayer.hpp"
#include "core/Profile.hpp"
#include "core/Session.hpp"
#include "core/TutorialManager.hpp"
#include "core/data_paths.hpp"
#include "corva/kite/KitePropertyHolder.hpp"
#include "corva/kite/PropertyManagerRegistry.hpp"
#include "corva/kite/gui/Skin.hpp"
#include "gui/characters/RescuerAnimationController.hpp"
#include "gui/characters/RescuerFakeAnimationController.hpp"
#include "gui/controllers/BuildingCommonProperty.hpp"
#include "gui/controllers/ObjRendererProperty.hpp"
#include "gui/controllers/SubjectCommonProperty.hpp"
#include "gui/controls/DebugControl.hpp"
#include "gui/controls/SharkFearEffectRenderer.hpp"
#include "gui/desktop/GameDesktop_Impl_.hpp"
#include "gui/desktop/SimpleGameCreator.hpp"
#include "gui/renderers/BuildingRenderer.hpp"
#include "gui/renderers/BusyLoungeRendererLink.hpp"
#include "gui/renderers/DesktopItemsRenderer.hpp"
#include "gui/renderers/SubjectRenderer.hpp"
#include "gui/renderers/SubjectTargetsRenderer.hpp"
#include "gui/renderers/UmbrellaRenderer.hpp"
#include "logic/Building.hpp"
#include "logic/BuildingKind.hpp"
#include "logic/Buildings.hpp"
#include "logic/GameParameters.hpp"
#include "logic/Rescuer.hpp"
#include "logic/Seller.hpp"

namespace corva::tidewell::gui {

namespace {

// Both prefixes end in a slash because a building's name is appended directly to form the full
// key.
constexpr const char* rescuer_offsets_group = "root/game/rescuer/parking-offsets/";
constexpr const char* item_selector_group = "root/game/souvenir-building-items-selector/";

}  // namespace

// The renderers are cleared before anything is added, since a later clear would drop the new views
// too. The started flag is raised only after every step has run.
void GameDesktop::Impl_::start_game() {
  renderer_manager.clear();
  level_maps.create_static_obstacles_map();
  game_creator = std::make_shared<SimpleGameCreator>(desktop);
  game.start(*game_creator);
  level_maps.load_positions_maps(session.current_beach_id());
  make_buildings_selectable();
  register_buildings_item_selectors();
  create_seller_views();
  create_renderers();
  session.current_profile()->open_transaction();
  register_lounge_listeners();
  create_customers_selection_controller();
  start_tutorial();
  apply_click_chain_setting();
  play_seller_welcome();
  disable_trash_clicks_for_robot();
  attach_items_ranger_for_cleaner();
  // The overlay is optional. It is filled this late because the positions maps handed to it are
  // loaded above.
  if (developer_overlay) {
    developer_overlay->set_renderer_manager(renderer_manager);
    developer_overlay->set_obstacles_map(level_maps.obstacles_map());
    developer_overlay->set_customers_walk_way(level_maps.customer_positions_map());
    developer_overlay->set_shark_walk_way(level_maps.shark_positions_map());
    developer_overlay->set_positions_navigator(positions_navigator);
  }
  hide_owned_robot_station();
  preload_item_selector_animations();
  start_interface();
  started = true;
}

// The tutorial is stopped while the game still exists. The mission_over flag is cleared here and
// not in start_game, so the next start relies on this having run.
void GameDesktop::Impl_::stop_game() {
  stop_tutorial();
  session.tutorial_manager().reset();
  game.reset();
  renderer_manager.clear();
  started = false;
  mission_over = false;
}

void GameDesktop::Impl_::register_lounge_listeners() {
  for (const std::shared_ptr<logic::Building>& lounge : game.buildings().of_kind(logic::building_lounge)) {
    if (const auto property = building_common_property(*lounge))
      if (const auto umbrella = property->umbrella_renderer().lock()) add_listener(umbrella);
    // The link is drawn only if the lounge's renderer is a BuildingRenderer, but it is registered
    // as a listener either way.
    const auto link = std::make_shared<BusyLoungeRendererLink>(lounge);
    if (const auto renderer = std::dynamic_pointer_cast<BuildingRenderer>(obj_renderer(*lounge).lock()))
      renderer->add_link(link, 1);
    add_listener(link);
  }
}

// The robot's station is drawn by the robot itself once the player owns it.
void GameDesktop::Impl_::hide_owned_robot_station() {
  const auto player = session.current_profile()->find_property<core::CampaignPlayer>();
  // An upgrade of -1 means the robot is not owned, so the station stays visible; 0 already counts
  // as owned and goes on to hide it.
  if (!player || player->building_upgrade(session.current_beach_id(), logic::building_robot) == -1) return;
  const std::vector<std::shared_ptr<logic::Building>> robots = game.buildings().of_kind(logic::building_robot);
  // With no robot building, or more than one, nothing is hidden.
  if (robots.size() != 1) return;
  if (const auto property = building_common_property(*robots.front())) property->hide();
}

void GameDesktop::Impl_::create_renderers() {
  create_open_lounges_renderer();
  add_renderer(std::make_shared<DesktopItemsRenderer>(item_system));
  create_items_removal_renderer();
  create_recycle_bin();
  create_particles_renderer();
  auto targets = std::make_shared<SubjectTargetsRenderer>();
  // The seller's trajectory controller has to exist by now, which is why start_game creates the
  // seller views first. Without a seller the renderer is added with no controller.
  if (const auto seller = game.seller()) targets->set_controller(subject_trajectory_controller(*seller));
  add_renderer(targets);
  create_text_renderer();
  create_user_navigator();
  create_highlight_renderer();
  create_lounges_reminder();
  if (game.parameters().shark_bonus_enabled != 0) {
    const auto fear = std::make_shared<SharkFearEffectRenderer>();
    add_renderer(fear);
    add_listener(fear);
  }
}

void GameDesktop::Impl_::preload_item_selector_animations() {
  for (const logic::BuildingKind kind : {logic::building_souvenir, logic::building_toy}) {
    const std::vector<std::shared_ptr<logic::Building>> buildings = game.buildings().of_kind(kind);
    if (buildings.empty()) continue;
    // Only the first building of each kind names the group, so one set of three animations is
    // preloaded per kind.
    const std::string group = item_selector_group + buildings.front()->name();
    for (const char* part : {"/activate-animation", "/background-animation", "/progress-animation"})
      preload_skin_animation(group + part);
  }
}

// Needs a tower, a rescuer and the tower's property; if one is missing, no view is made and
// throw_rescuer_at finds no animation to turn.
void GameDesktop::Impl_::create_rescuer_views() {
  const std::vector<std::shared_ptr<logic::Building>> towers = game.buildings().of_kind(logic::building_tower);
  const std::shared_ptr<logic::Rescuer>& rescuer = game.rescuer();
  if (towers.empty() || !rescuer) return;
  const std::shared_ptr<BuildingCommonProperty> tower = building_common_property(*towers.front());
  if (!tower) return;
  kite::KitePropertyHolder offsets(rescuer_offsets_group + towers.front()->name(), kite::common_property_manager_id);
  const math::Vector2<int> offset = offsets.get_vector("offset", {0, 0});
  // The offset is relative to the tower: a tower at (300, 200) with offset (10, -20) puts the
  // rescuer at (310, 180).
  rescuer->set_position(static_cast<float>(tower->position().x + offset.x),
                        static_cast<float>(tower->position().y + offset.y));
  const std::shared_ptr<SubjectCommonProperty> property = add_subject_common_property(rescuer);
  // The rescuer stays at its post: its speed is zero and it gets no trajectory controller here.
  property->set_speed(0);
  const auto animation = std::make_shared<RescuerAnimationController>(rescuer);
  property->set_animation_controller(animation);
  // This is the same action controller on which throw_rescuer_at starts the throw; the shark's own
  // actions run on the one at index 0.
  property->set_fake_animation_controller(
      std::make_shared<RescuerFakeAnimationController>(subject_action_controllers[1], rescuer));
  const auto renderer = std::make_shared<SubjectRenderer>(desktop, rescuer, animation);
  property->set_renderer(renderer);
  add_renderer(renderer);
}

}  // namespace corva::tidewell::gui
