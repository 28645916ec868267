/*
 * Builds and tears down the search level's desktop and gives the level's other units their shared
 * helpers. The constructor makes the controls, sizes the layers to the screen, connects the panel
 * and the picker to the Impl's methods, and loads the darkness and animations named by the skin.
 * Most steps use objects made by earlier ones, so their order matters. The destructor undoes what
 * reaches beyond the level, then drops the renderers.
 */
#include "gui/desktop/GameDesktopSearching_Impl_.hpp"

#include "core/SearchLevelDescriptor.hpp"
#include "core/SearchLevelSettings.hpp"
#include "core/Session.hpp"
#include "core/TutorialManager.hpp"
#include "core/data_paths.hpp"
#include "corva/kite/config_keys.hpp"
#include "corva/kite/gui/Skin.hpp"
#include "gui/controllers/TutorialRequests.hpp"
#include "gui/controls/DebugControl.hpp"
#include "gui/controls/ItemsRangerControl.hpp"
#include "gui/desktop/InterfaceSearching.hpp"
#include "gui/desktop/ItemCursorControl.hpp"
#include "gui/desktop/BuildingsViewCreator.hpp"
#include "gui/desktop/DecorsViewCreator.hpp"
#include "gui/desktop/SearchGameCreator.hpp"
#include "gui/desktop/SpritesViewCreator.hpp"
#include "gui/desktop/SubjectsUpToBuildingsPred.hpp"
#include "gui/desktop/current_level.hpp"
#include "gui/renderers/DarknessControl.hpp"
#include "gui/screens/ScreenSystem.hpp"
#include "gui/screens/SessionControllerBase.hpp"
#include "logic/ItemSystem.hpp"
#include "logic/Item.hpp"
#include "logic/SearchMissionBase.hpp"
#include "logic/game_config_keys.hpp"

namespace corva::tidewell::gui {

namespace {

// The suffix brings its own slash: "/cursor-control" gives "root/game-searching/cursor-control".
std::string skin_path(const char* suffix) { return std::string(GameDesktopSearching::Impl::root) + suffix; }

}  // namespace

// Members are initialised in the order the header declares them: descriptor is looked up through
// session, and level_maps is sized from screen_system, so both sources must stay declared before
// their users.
GameDesktopSearching::Impl::Impl(GameDesktopSearching& desktop,
                                 const std::shared_ptr<SessionControllerBase>& controller)
    : owner(desktop),
      screen_system(controller->screen_system()),
      session(controller->session()),
      descriptor(current_search_level(session)),
      level_maps(std::make_unique<LevelMaps>(screen_system.screen_width(), screen_system.screen_height(), "")),
      items(std::make_shared<logic::ItemSystem>()),
      top_render(std::make_shared<kite::a3d::AnimationRender>()),
      moon_render(std::make_shared<kite::a3d::AnimationRender>()),
      mission_over_render(std::make_shared<kite::a3d::AnimationRender>()) {
  darkness = std::make_shared<DarknessControl>(owner);
  // A child added later is drawn over the earlier ones, so the order of these calls sets the
  // layers: the effects lie above the sky.
  owner.add_child(sky_drawer);
  interface = std::make_shared<InterfaceSearching>(owner, session, screen_system);
  owner.add_child(effects_drawer);
  picker = std::make_unique<ItemsRangerControl>(owner, items);
  cursor = std::make_shared<ItemCursorControl>(skin_path("/cursor-control"), screen_system);
  // Must come before place_layers(), which sizes the debug control only if it exists by then.
  // place_layers() also needs the picker, and bind_panel() the interface, both made above.
  create_debug_control();
  load_darkness();
  place_layers();
  bind_panel();
  // The draw order depends on the obstacle map. level_maps is declared before scene_renderers and
  // so is destroyed after it.
  scene_renderers.set_draw_order(SubjectsUpToBuildingsPred(obstacles()));
  picker->set_on_click([this](const std::shared_ptr<logic::Item>& item) { on_item_selected(item); });
  picker->set_on_hover(
      [this](const std::shared_ptr<logic::Item>& item, bool hovered) { on_item_hover(item, hovered); });
  // Comes after the other children are in place, so that the cursor ends up on top of them.
  raise_cursor();
  load_night_animations();
}

// The game went first (the desktop's destructor); the tutorial forgets this
// level's actions and the night sky goes back to the beach's day.
GameDesktopSearching::Impl::~Impl() {
  session.tutorial_manager().reset();
  cursor->reset_cursor();
  release_night_sky();
  // Clearing here drops the renderers while every member still exists. Left to member destruction,
  // both managers would go only after the items, the game and the other members declared below
  // them.
  scene_renderers.clear();
  effect_renderers.clear();
}

core::SearchLevelDescriptor& GameDesktopSearching::Impl::level() const { return *descriptor; }

bool GameDesktopSearching::Impl::is_night() const { return descriptor->settings().is_night(); }

// The cast also gives null for a mission that is not a search mission, so callers must test the
// result.
std::shared_ptr<logic::SearchMissionBase> GameDesktopSearching::Impl::search_mission() const {
  return std::dynamic_pointer_cast<logic::SearchMissionBase>(game.mission());
}

ObstaclesMap& GameDesktopSearching::Impl::obstacles() const { return level_maps->obstacles_map(); }

void GameDesktopSearching::Impl::add_renderer(const std::shared_ptr<BasicRenderer>& renderer) {
  scene_renderers.add_renderer(renderer);
}

void GameDesktopSearching::Impl::add_obstacle(const std::string& image_path, bool mirrored,
                                              const math::Point2<int>& position) {
  level_maps->add_obstacle(image_path, mirrored, position);
}

int GameDesktopSearching::Impl::screen_width() const { return screen_system.screen_width(); }
int GameDesktopSearching::Impl::screen_height() const { return screen_system.screen_height(); }

void GameDesktopSearching::Impl::create_debug_control() {
  // With the setting off, debug_control stays null, and users of it have to check.
  if (!kite::config_keys::debug_tunning_mode_enabled.value()) return;
  debug_control = std::make_unique<DebugControl>(owner, game, screen_system);
}

// The darkness of the beach's night lies over the scene; a day level, and a
// night played with "game/@hide_darkness_mask", show none.
void GameDesktopSearching::Impl::load_darkness() {
  const std::string path =
      kite::properties_skin()->value(skin_path("/darkness-mask/") + session.current_beach_id(), "path", "");
  if (!path.empty()) darkness->set_level_darkening(core::data_path(path));
  darkness->set_position({0, 0});
  darkness->set_dimensions({screen_width(), screen_height()});
  // The control is made, placed and sized on day levels too, and only hidden, so darkness is never
  // null after construction.
  if (logic::config_keys::game_hide_darkness_mask.value() || !is_night()) darkness->hide();
}

// Every layer starts at {0, 0} and covers the whole screen. Giving a drawer its size and draw
// function does not make it a child of the desktop; the constructor adds only sky_drawer and
// effects_drawer.
void GameDesktopSearching::Impl::place_layers() {
  const kite::Control::Dimensions screen{screen_width(), screen_height()};
  effects_drawer.set_position({0, 0});
  effects_drawer.set_dimensions(screen);
  effects_drawer.set_draw_function([this](Kite::Graphics* g) { draw_effects(*g); });
  items_over_seller_drawer.set_position({0, 0});
  items_over_seller_drawer.set_dimensions(screen);
  items_over_seller_drawer.set_draw_function([this](Kite::Graphics* g) { draw_items_over_seller(*g); });
  sky_drawer.set_position({0, 0});
  sky_drawer.set_dimensions(screen);
  sky_drawer.set_draw_function([this](Kite::Graphics* g) { draw_sky(*g); });
  mission_over_drawer.set_position({0, 0});
  mission_over_drawer.set_dimensions(screen);
  mission_over_drawer.set_draw_function([this](Kite::Graphics* g) { draw_mission_over(*g); });
  picker->set_position({0, 0});
  picker->set_dimensions(screen);
  if (debug_control) {
    debug_control->set_position({0, 0});
    debug_control->set_dimensions(screen);
  }
}

// The panel's buttons ask for what Escape and the skip question do; an
// unbound handler makes its button do nothing.
void GameDesktopSearching::Impl::bind_panel() {
  // The handler is looked up at each press instead of being copied here. This runs while the
  // desktop is still being constructed, before anyone can have set a handler, so a copy would stay
  // empty.
  interface->set_menu_handler([this] {
    if (owner.break_handler()) owner.break_handler()();
  });
  interface->set_skip_handler([this] {
    if (owner.skip_handler()) owner.skip_handler()();
  });
  interface->set_hint_handler([this] { on_hint(); });
  interface->set_hint_charged_handler([this] { on_hint_charged(); });
  interface->hide();
}

void GameDesktopSearching::Impl::raise_to_top(kite::Control& control) {
  // Detaching first lets add_child() put the control at the end of the list. The latest call wins:
  // on_hint() lifts effects_drawer over whatever was raised before it, the cursor included.
  control.remove_from_parent();
  owner.add_child(control);
}

void GameDesktopSearching::Impl::raise_cursor() {
  // The cursor is made without the owner, so the first call is also what makes it a child of the
  // desktop.
  raise_to_top(*cursor);
  set_hand_normal_cursor();
}

void GameDesktopSearching::Impl::activate_cursor() { cursor->activate(); }

// The moon and the animations over the scene play on night levels only;
// the mission-over animation on every level.
void GameDesktopSearching::Impl::load_night_animations() {
  kite::Skin& skin = *kite::properties_skin();
  // An empty path leaves that render without an animation. The render objects themselves come from
  // the constructor on every level, which is why draw_sky() can use the moon and top renders by
  // day as well.
  const auto load = [&skin](kite::a3d::AnimationRender& render, const char* suffix) {
    const std::string path = skin.value(skin_path(suffix), "path", "");
    if (!path.empty()) render.set_animation(skin.get_a3d_animation(core::data_path(path)));
  };
  if (is_night()) {
    load(*top_render, "/top-animation");
    load(*moon_render, "/moon-animation");
  }
  load(*mission_over_render, "/mission-over-animation");
}

}  // namespace corva::tidewell::gui
