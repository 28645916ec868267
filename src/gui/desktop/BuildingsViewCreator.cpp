/*
 * Turns logic buildings into things the scene can draw and collide with. For each building,
 * create() finds or adds the common property, takes the position from it, and passes the renderer,
 * the umbrella and the obstacle to the callbacks. Sprites, if asked for, are delegated to a
 * SpritesViewCreator that reports through the same callbacks. The callbacks are read while
 * create() runs, so they have to be set before it.
 */
#include "gui/desktop/BuildingsViewCreator.hpp"

#include <ostream>
#include <utility>
#include <vector>

#include "animation/AnimationRender.hpp"
#include "core/BuildingDescriptor.hpp"
#include "core/Session.hpp"
#include "core/SpritesDescriptor.hpp"
#include "core/data_paths.hpp"
#include "core/game_data_documents.hpp"
#include "corva/LogChannel.hpp"
#include "corva/Timer.hpp"
#include "corva/kite/KitePropertyManager.hpp"
#include "corva/kite/PropertyManagerRegistry.hpp"
#include "corva/kite/properties/Properties.hpp"
#include "corva/paths.hpp"
#include "gui/controllers/BuildingCommonProperty.hpp"
#include "gui/controllers/ObjRendererProperty.hpp"
#include "gui/desktop/SpritesViewCreator.hpp"
#include "gui/renderers/BuildingRenderer.hpp"
#include "gui/renderers/UmbrellaRenderer.hpp"
#include "logic/Building.hpp"
#include "logic/ItemKind.hpp"

namespace corva::tidewell::gui {

namespace {

LogChannel channel("Main.BuildingsViewCreator", log_channel_info, 0);

const std::string umbrellas_path = "root/game/umbrellas";

std::shared_ptr<BuildingCommonProperty> common_property_of(const std::shared_ptr<logic::Building>& building,
                                                           core::Session& session) {
  // Reusing the property keeps one shared record per building, which also carries the link to its
  // umbrella.
  auto property = building_common_property(*building);
  return property ? property : add_building_common_property(building, session);
}

// The building's renderer: the one it carries while that lives, else a new
// one that it then carries.
std::shared_ptr<BasicRenderer> renderer_of(const std::shared_ptr<logic::Building>& building) {
  // The link is weak, so lock() gives nothing once the last owner has dropped the renderer, and a
  // new one is made and linked in its place.
  if (auto carried = obj_renderer(*building).lock()) return carried;
  auto renderer = std::make_shared<BuildingRenderer>(building);
  add_obj_renderer_property(building, renderer);
  return renderer;
}

// Whether the buildings document has the group with a sprite count. Asked
// of the manager rather than through a holder, which would add an empty
// group for every building without sprites to a document that may be saved.
bool lists_sprites(const std::string& group_name) {
  const kite::PropertyManagerRegistry* registry = kite::property_manager_registry();
  // A missing registry, document or group each counts as having no sprites, so the chain of checks
  // ends in false and not in an error.
  const kite::KitePropertyManager* manager = registry ? registry->properties_of(core::buildings_document_id) : nullptr;
  const properties::Properties* group = manager ? manager->find_properties(group_name) : nullptr;
  return group != nullptr && group->find_property("n_sprites") != nullptr;
}

std::shared_ptr<UmbrellaRenderer> umbrella_of(const std::shared_ptr<logic::Building>& building,
                                              BuildingCommonProperty& property, const std::string& skin_path) {
  // The skin path matters only when a new umbrella is made; a living one is returned with the path
  // it was built with.
  if (auto living = property.umbrella_renderer().lock()) return living;
  auto umbrella = std::make_shared<UmbrellaRenderer>(building, skin_path);
  property.set_umbrella_renderer(umbrella);
  return umbrella;
}

}  // namespace

std::string umbrella_skin_path(const core::Session& session, const core::BuildingDescriptor& building) {
  // A building with id "bar" and look 2 gives "root/game/umbrellas/umbrella-bar-2".
  return umbrellas_path + "/umbrella-" + building.id() + "-" + std::to_string(building_look(session, building));
}

struct BuildingsViewCreator::Impl {
  explicit Impl(core::Session& owner_session) : session(owner_session) {}

  void create_views(const std::shared_ptr<logic::Building>& building, bool with_sprites) {
    // The building's name must be one the session has a descriptor for, since the descriptor is
    // used below without a check.
    const auto descriptor = session.building_descriptor(building->name());
    const auto property = common_property_of(building, session);
    // The property's position is copied to the building first, because create_sprites() later
    // takes the sprites' offset from the building.
    building->set_position(math::to_point2f(property->position()));
    hand_out(renderer_of(building));
    // Only buildings whose descriptor lists the open umbrella item get an umbrella renderer.
    if (descriptor->has_item(logic::name_of(logic::item_umbrella_open))) {
      hand_out(umbrella_of(building, *property, umbrella_skin_path(session, *descriptor)));
    }
    // The obstacle's corner is worked out from the animation's bounds, so a building without an
    // animation blocks nothing.
    if (property->animation()->has_animation() && on_obstacle) {
      on_obstacle(core::data_path(descriptor->obstacle_file()), descriptor->mirrored(),
                  obstacle_corner(property->bounds(), property->position()));
    }
    if (with_sprites) create_sprites(*building, *descriptor, *property);
  }

  void hand_out(const std::shared_ptr<BasicRenderer>& renderer) const {
    // Without a callback the renderer is not passed on, and since this class stores no renderers,
    // one that was just made has no owner here.
    if (on_renderer) on_renderer(renderer);
  }

  // The sprites the building's node lists ("sprites" with "n_sprites"),
  // whose file names may name the building's animation. They are placed
  // from the building's position once made, so the obstacles handed out
  // while they are made lie where the sprites' own positions put them.
  void create_sprites(const logic::Building& building, const core::BuildingDescriptor& descriptor,
                      const BuildingCommonProperty& property) {
    const std::string holder_name = descriptor.path() + "/sprites";
    if (!lists_sprites(holder_name)) return;
    // Lets one sprite list follow the building's animation: the placeholder stands for the base
    // name of the animation path the property currently has.
    const core::SpriteSubstitutions parameters{
        {"%building-animation%", std::string(split_path(property.animation_path()).base_name)}};
    auto sprites = std::make_shared<SpritesViewCreator>(core::buildings_document_id, holder_name, parameters);
    // Both callbacks have to be in place before create(), which hands out renderers and obstacles
    // as it makes the sprites.
    sprites->set_renderer_callback(on_renderer);
    sprites->set_obstacle_callback(on_obstacle);
    sprites->create();
    // Offsets are whole pixels, so the building's float position is rounded first; (100.6, 50.2)
    // becomes (101, 50).
    sprites->descriptor()->set_offset(math::round_to_point2({building.position().x, building.position().y}));
    sprites->descriptor()->set_editable(true);
    // The list owns the creators until this object is destroyed. Sprites are not looked up first
    // as renderers are, so each call with sprites adds a creator.
    sprites_view_creators.push_back(std::move(sprites));
    channel << "Create sprite creator for buildings: " << descriptor.path() << std::endl;
  }

  // Held by reference: the session has to outlive the view creator.
  core::Session& session;
  RendererCallback on_renderer;
  ObstacleCallback on_obstacle;
  std::vector<std::shared_ptr<SpritesViewCreator>> sprites_view_creators;
};

BuildingsViewCreator::BuildingsViewCreator(core::Session& session) : impl_(std::make_unique<Impl>(session)) {}

// Defined here, where Impl is complete, because unique_ptr needs the full type to delete it.
BuildingsViewCreator::~BuildingsViewCreator() = default;

void BuildingsViewCreator::set_renderer_callback(RendererCallback callback) {
  impl_->on_renderer = std::move(callback);
}

void BuildingsViewCreator::set_obstacle_callback(ObstacleCallback callback) {
  impl_->on_obstacle = std::move(callback);
}

// `buildings` points to at least `count` entries, none of them null; a count of 0 makes no views
// and only logs the time.
void BuildingsViewCreator::create(const std::shared_ptr<logic::Building>* buildings, int count, bool with_sprites) {
  const Timer timer;
  for (int i = 0; i < count; ++i) impl_->create_views(buildings[i], with_sprites);
  channel << "BuildingsViewCreator had created in " << timer.elapsed_ms() << "ms" << std::endl;
}

}  // namespace corva::tidewell::gui
