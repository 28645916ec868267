/*
 * Builds the scene of a search level and takes it down again. start() makes the game first, then
 * the views, the seller and the items that draw on it, and last the panel and the tutorial; stop()
 * empties the renderers and the game and gives the sky sprite its day animation back. The view
 * creators hand their renderers and obstacles to the Impl through callbacks, and the started flag
 * tells update() whether a level is there to run.
 */
#include <algorithm>
#include <ostream>

#include "core/A3dAnimationRender.hpp"
#include "core/Profile.hpp"
#include "core/SearchLevelDescriptor.hpp"
#include "core/SearchLevelSettings.hpp"
#include "core/Session.hpp"
#include "core/SpriteDescriptor.hpp"
#include "core/SpritesDescriptor.hpp"
#include "core/TutorialManager.hpp"
#include "corva/LogChannel.hpp"
#include "corva/Timer.hpp"
#include "corva/kite/gui/Skin.hpp"
#include "gui/controls/DebugControl.hpp"
#include "gui/desktop/BuildingsViewCreator.hpp"
#include "gui/desktop/DecorsViewCreator.hpp"
#include "gui/desktop/GameDesktopSearching_Impl_.hpp"
#include "gui/desktop/InterfaceSearching.hpp"
#include "gui/desktop/SearchGameCreator.hpp"
#include "gui/desktop/SpritesViewCreator.hpp"
#include "gui/desktop/search_level_buildings.hpp"
#include "gui/renderers/DesktopItemsRenderer.hpp"
#include "logic/Building.hpp"
#include "logic/Seller.hpp"

namespace corva::tidewell::gui {

namespace {

constexpr const char* night_sky_sprite = "night-sky";

// Serves each view creator that has these two setters. It has to run before the creator's
// create(), or the renderers and obstacles made there would not reach the Impl. The lambdas hold
// impl by reference, so they must not be called once it is gone.
template <class ViewCreator>
void connect(ViewCreator& creator, GameDesktopSearching::Impl& impl) {
  creator.set_renderer_callback(
      [&impl](const std::shared_ptr<BasicRenderer>& renderer) { impl.add_renderer(renderer); });
  creator.set_obstacle_callback([&impl](const std::string& path, bool mirrored, const math::Point2<int>& position) {
    impl.add_obstacle(path, mirrored, position);
  });
}

// Null when the beach has no sprites or none of this name. Replacing and releasing the sky both
// look the sprite up by the current beach, so that id must stay the same between them for the day
// animation to return to its own sprite.
std::shared_ptr<core::SpriteDescriptor> night_sky_of(core::Session& session) {
  const auto sprites = session.sprites_descriptor(session.current_beach_id());
  return sprites ? sprites->sprite_by_runtime_name(night_sky_sprite) : nullptr;
}

}  // namespace

void GameDesktopSearching::Impl::start() {
  const Timer timer;
  scene_renderers.clear();
  load_static_obstacles();
  creator = std::make_shared<SearchGameCreator>(owner);
  // Comes before the steps below that read game.seller() and game.mission(); place_seller uses the
  // seller without a null check.
  game.start(*creator);
  create_sprites_views();
  replace_night_sky();
  create_buildings_views();
  create_decors_views();
  place_seller();
  create_seller_view();
  create_items();
  // Walks the items that create_items has just added and reads their visual properties, so it
  // cannot come earlier.
  create_item_property_holders();
  add_renderer(std::make_shared<DesktopItemsRenderer>(items, BasicRenderer::overlay_layer));
  create_text_renderer();
  session.current_profile()->open_transaction();
  interface->set_mission(game.mission());
  raise_cursor();
  if (debug_control) {
    debug_control->set_renderer_manager(scene_renderers);
    debug_control->set_obstacles_map(obstacles());
  }
  show_panel();
  start_tutorial();
  ask_opening_hint();
  // Set last, so update() does nothing until the whole level is in place.
  started = true;
  info_channel << "GameDesktop had prepared in " << timer.elapsed_ms() << "ms" << std::endl;
}

void GameDesktopSearching::Impl::load_static_obstacles() { level_maps->create_static_obstacles_map(); }

void GameDesktopSearching::Impl::create_sprites_views() {
  // Destroys the old creator before the new one is constructed; assignment alone would build the
  // new one while the old still lived.
  sprites_view_creator.reset();
  sprites_view_creator = std::make_unique<SpritesViewCreator>(session.sprites_descriptor(session.current_beach_id()));
  connect(*sprites_view_creator, *this);
  sprites_view_creator->create();
}

void GameDesktopSearching::Impl::replace_night_sky() {
  const auto sky = night_sky_of(session);
  if (!sky) return;
  // Kept only the first time: on a second start without a stop the sprite already carries the
  // replacement, which would otherwise be saved as the day animation.
  if (!day_sky) day_sky = sky->animation();
  const std::string node = std::string(root) + "/sky-animation";
  sky->set_animation(std::make_shared<core::A3dAnimationRender>(kite::properties_skin()->node_a3d_animation(node)));
}

void GameDesktopSearching::Impl::release_night_sky() {
  if (!day_sky) return;
  if (const auto sky = night_sky_of(session)) sky->set_animation(day_sky);
  day_sky.reset();
}

void GameDesktopSearching::Impl::create_buildings_views() {
  session.create_buildings(buildings);
  // Filtered before the creator is given the raw array and its count, so it meets only buildings
  // that have a view here.
  std::erase_if(buildings, [](const std::shared_ptr<logic::Building>& building) {
    return is_viewless_on_search_level(building->kind());
  });
  buildings_view_creator = std::make_unique<BuildingsViewCreator>(session);
  connect(*buildings_view_creator, *this);
  buildings_view_creator->create(buildings.data(), static_cast<int>(buildings.size()), true);
}

void GameDesktopSearching::Impl::create_decors_views() {
  decors_view_creator = std::make_unique<DecorsViewCreator>();
  connect(*decors_view_creator, *this);
  std::vector<std::shared_ptr<core::DecorDescriptor>> decors;
  session.bought_decors(session.current_beach_id(), decors);
  decors_view_creator->create(decors.data(), static_cast<int>(decors.size()));
}

// Done by day as well as at night, since the torch position is taken from the seller whenever
// there is one.
void GameDesktopSearching::Impl::place_seller() {
  const math::Point2<int> place = kite::properties_skin()->position(std::string(root) + "/seller");
  game.seller()->set_position(static_cast<float>(place.x), static_cast<float>(place.y));
}

// The panel lies over the scene, and the mission-over animation over the panel.
void GameDesktopSearching::Impl::show_panel() {
  raise_to_top(*interface);
  owner.add_child(mission_over_drawer);
  interface->set_visible(true);
}

void GameDesktopSearching::Impl::stop() {
  session.tutorial_manager().reset();
  // Drops the viewer's callbacks, which capture this Impl, before the scene they ask about is
  // cleared.
  stop_tutorial();
  buildings.clear();
  scene_renderers.clear();
  effect_renderers.clear();
  game.reset();
  release_night_sky();
  mission_over = false;
  started = false;
}

}  // namespace corva::tidewell::gui
