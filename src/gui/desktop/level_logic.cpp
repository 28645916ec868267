/*
 * Fills a GameSetup for the session's current normal level in a fixed sequence: parameters,
 * customer waves, rescuer, cleaner, then the buildings with their goods. The level descriptor is
 * looked up first, so a level of another type raises before the setup is touched. The helpers all
 * write into that one setup, and only the building step hands something back, the list that
 * set_up_level_logic returns.
 */
#include "gui/desktop/level_logic.hpp"

#include <map>
#include <string>

#include "core/CustomerWaves.hpp"
#include "core/NormalLevelDescriptor.hpp"
#include "core/NormalLevelSettings.hpp"
#include "core/Session.hpp"
#include "corva/Exception.hpp"
#include "gui/desktop/current_level.hpp"
#include "gui/desktop/level_buildings.hpp"
#include "gui/desktop/level_game_parameters.hpp"
#include "logic/Building.hpp"
#include "logic/Cleaner.hpp"
#include "logic/CustomerKind.hpp"
#include "logic/GameSetup.hpp"
#include "logic/ItemSystem.hpp"
#include "logic/Rescuer.hpp"
#include "logic/Seller.hpp"
#include "logic/Wave.hpp"

namespace corva::tidewell::gui {

namespace {

void set_parameters(core::Session& session, const PositionsNavigator& navigator, logic::GameSetup& setup) {
  std::map<float, logic::CustomerKind> customer_kinds;
  session.customer_kind_distribution(session.current_beach_id(), session.current_level_id(), customer_kinds);
  setup.set_parameters(level_game_parameters(session, navigator, customer_kinds));
}

void add_customer_waves(const core::NormalLevelDescriptor& level, logic::GameSetup& setup) {
  const core::CustomerWaves& customers = level.customers_settings();
  // The buffer is sized for all waves first and then cut to the count that the reading call
  // returns. With room for 5 and a count of 3, the last two blank entries go and do not become
  // waves of zero customers.
  std::vector<core::CustomerWave> read(customers.waves_size());
  read.resize(customers.waves(read.data(), static_cast<unsigned>(read.size())));
  std::vector<logic::Wave> waves;
  for (const core::CustomerWave& wave : read) {
    waves.emplace_back(static_cast<int>(wave.min_n_customers), static_cast<int>(wave.max_n_customers),
                       wave.time_to_next_wave);
  }
  setup.add_waves(waves.data(), static_cast<int>(waves.size()));
}

void set_cleaner(const core::Session& session, const core::NormalLevelDescriptor& level,
                 const std::shared_ptr<logic::Seller>& seller, logic::GameSetup& setup) {
  // The cast carries the number over unchanged, so the level settings and logic::CleanerKind have
  // to number the kinds alike.
  const auto kind = static_cast<logic::CleanerKind>(level.settings().cleaner_kind());
  // A robot level without the robot upgrade is played with no cleaner.
  if (const auto cleaner = level_cleaner(session, kind, seller)) setup.set_cleaner(cleaner);
}

std::vector<std::shared_ptr<logic::Building>> set_buildings(const core::Session& session, logic::GameSetup& setup) {
  std::vector<std::shared_ptr<logic::Building>> buildings;
  session.create_buildings(buildings);
  // This test comes before the loop, so on an empty beach neither goods nor buildings reach the
  // setup.
  if (buildings.empty()) raise_nothing_on_beach("buldings", session.current_beach_id());
  const ItemImageCounts image_counts = item_image_counts();
  for (const auto& building : buildings) {
    // A new item system for each building keeps the goods of one from being carried over to the
    // next.
    logic::ItemSystem items;
    create_building_items(session, *building, image_counts, items);
    setup.put_items(items, building);
  }
  setup.set_buildings(buildings.data(), static_cast<int>(buildings.size()));
  return buildings;
}

}  // namespace

void raise_nothing_on_beach(const char* what, const std::string& beach_id) {
  // The joined string is a temporary that lives until the call ends, which is long enough for the
  // pointer from c_str().
  raise_runtime_error(CORVA_HERE, (std::string("No one ") + what + " upgrade available on beach: " + beach_id).c_str());
}

std::vector<std::shared_ptr<logic::Building>> set_up_level_logic(core::Session& session,
                                                                 const PositionsNavigator& navigator,
                                                                 const std::shared_ptr<logic::Seller>& seller,
                                                                 logic::GameSetup& setup) {
  // Held here until the end of the function, because the helpers take references into the
  // descriptor's settings.
  const auto level = current_normal_level(session);
  set_parameters(session, navigator, setup);
  add_customer_waves(*level, setup);
  setup.set_rescuer(std::make_shared<logic::Rescuer>());
  set_cleaner(session, *level, seller, setup);
  return set_buildings(session, setup);
}

}  // namespace corva::tidewell::gui
