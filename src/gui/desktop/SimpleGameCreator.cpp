/*
 * Builds a normal level in one pass of on_create. The seller and the mission go into the setup
 * first, set_up_level_logic then adds the rest of the game and returns the buildings, and the
 * views of sprites, buildings and decors come last. Impl_ holds what the steps share: the level,
 * the seller and the view creators. Renderers and obstacles travel from each view creator through
 * its callbacks to the desktop.
 */
#include "gui/desktop/SimpleGameCreator.hpp"

#include <ostream>

#include "core/DecorDescriptor.hpp"
#include "core/LevelCommonSettings.hpp"
#include "core/NormalLevelDescriptor.hpp"
#include "core/NormalLevelSettings.hpp"
#include "core/Session.hpp"
#include "corva/LogChannel.hpp"
#include "corva/Timer.hpp"
#include "gui/desktop/GameDesktop.hpp"
#include "gui/desktop/SimpleGameCreator_Impl_.hpp"
#include "gui/desktop/current_level.hpp"
#include "gui/desktop/level_logic.hpp"
#include "logic/Building.hpp"
#include "logic/GameSetup.hpp"
#include "logic/MissionBase.hpp"
#include "logic/Seller.hpp"

namespace corva::tidewell::gui {

namespace {

LogChannel channel("Main.SimpleGameCreator", log_channel_info, 0);

constexpr int seller_items_capacity = 5;

}  // namespace

core::Session& SimpleGameCreator::Impl_::session() const { return desktop.session(); }

void SimpleGameCreator::Impl_::add_renderer(const std::shared_ptr<BasicRenderer>& renderer) const {
  desktop.add_renderer(renderer);
}

void SimpleGameCreator::Impl_::add_obstacle(const std::string& image_path, bool mirrored,
                                            const math::Point2<int>& position) const {
  desktop.add_obstacle(image_path, mirrored, position);
}

void SimpleGameCreator::Impl_::create_seller(logic::GameSetup& setup) {
  seller = std::make_shared<logic::Seller>();
  seller->set_capacity(seller_items_capacity);
  setup.set_seller(seller);
}

// Reads the level member, so on_create must have found the level before this runs.
void SimpleGameCreator::Impl_::create_mission(logic::GameSetup& setup) const {
  const auto mission = level->settings().create_mission();
  mission->set_time_limit(level->common_settings().level_time());
  setup.set_mission(mission);
}

void SimpleGameCreator::Impl_::create_sprites_views() {
  const std::string& beach_id = session().current_beach_id();
  sprites_view_creator = std::make_unique<SpritesViewCreator>(session().sprites_descriptor(beach_id));
  // Must come before create(): loading the list is what hands out the views, and callbacks set
  // afterwards would miss them.
  connect(*sprites_view_creator);
  sprites_view_creator->create();
}

void SimpleGameCreator::Impl_::create_buildings_views(const std::vector<std::shared_ptr<logic::Building>>& buildings) {
  buildings_view_creator = std::make_unique<BuildingsViewCreator>(session());
  connect(*buildings_view_creator);
  buildings_view_creator->create(buildings.data(), static_cast<int>(buildings.size()), true);
}

void SimpleGameCreator::Impl_::create_decors_views() {
  decors_view_creator = std::make_unique<DecorsViewCreator>();
  connect(*decors_view_creator);
  std::vector<std::shared_ptr<core::DecorDescriptor>> decors;
  session().bought_decors(session().current_beach_id(), decors);
  // Stops before the decor views are made; the logic, sprites and buildings created earlier in
  // on_create are already in place by now.
  if (decors.empty()) raise_nothing_on_beach("decors", session().current_beach_id());
  decors_view_creator->create(decors.data(), static_cast<int>(decors.size()));
}

SimpleGameCreator::SimpleGameCreator(GameDesktop& desktop) : impl_(std::make_unique<Impl_>(desktop)) {}

SimpleGameCreator::~SimpleGameCreator() = default;

void SimpleGameCreator::on_create(logic::GameSetup& setup) {
  core::Session& session = impl_->session();
  channel << "Starting level: " << session.current_level_id() << std::endl;
  // Times the whole assembly. A raise on the way skips the closing log line, so a "Starting level"
  // line without it marks a level that was not finished.
  const Timer timer;
  impl_->level = current_normal_level(session);
  impl_->create_seller(setup);
  impl_->create_mission(setup);
  // Needs the seller made above, and returns the buildings for which the views are created below.
  const auto buildings = set_up_level_logic(session, impl_->desktop.positions_navigator(), impl_->seller, setup);
  impl_->create_sprites_views();
  impl_->create_buildings_views(buildings);
  impl_->create_decors_views();
  channel << "SimpleGameCreator had created in " << timer.elapsed_ms() << "ms" << std::endl;
}

}  // namespace corva::tidewell::gui
