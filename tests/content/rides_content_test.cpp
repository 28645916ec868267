// Every ride of the sample content, played as the desktop plays it on its
// beach's own obstacle picture, from the seller's place to the ride's start
// and through the ride, ends in a served customer.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <set>
#include <string>

#include "content/content_test_support.hpp"
#include "core/BeachDescriptor.hpp"
#include "core/BuildingDescriptor.hpp"
#include "core/BuildingsDescriptor.hpp"
#include "core/game_data_documents.hpp"
#include "core/BuildingsSettings.hpp"
#include "corva/kite/KitePropertyManager.hpp"
#include "corva/kite/PropertyManagerRegistry.hpp"
#include "gui/controllers/ride_level.hpp"
#include "session/sample_session.hpp"

namespace {

namespace fs = std::filesystem;
namespace core = corva::tidewell::core;
namespace gui = corva::tidewell::gui;
namespace logic = corva::tidewell::logic;

// Gives null when the picture can't be decoded, which the test turns into a failure before it
// builds a level. The caller owns the map and later moves it into the level.
std::unique_ptr<gui::ObstaclesMap> beach_obstacles(const std::string& beach) {
  const fs::path picture = fs::path(GENERATED_CONTENT_DIR) / "data/Gui/Obstacles" / (beach + "-static");
  std::shared_ptr<Kite::MemoryImage> image(content_test::decode_picture(picture.string()));
  if (!image) return nullptr;
  auto map = std::make_unique<gui::ObstaclesMap>(1024, 768);
  map->create(image, 10, 10);
  return map;
}

// The ride's section: the building's for the aquapark, the item's otherwise.
bool has_ride_section(const std::string& beach, const core::BuildingDescriptor& building, const std::string& item) {
  const auto* rides = corva::kite::property_manager_by_id(core::customer_special_actions_document_id);
  const std::string name = building.kind() == logic::building_aquapark ? building.id() : item;
  // Without the document there are no rides, so the answer is false rather than a lookup through a
  // null pointer.
  return rides && rides->find_properties("root/beaches/" + beach + "/customer-special-actions/" + name);
}

// For each beach it first places one building for each ride item, then starts the level, then
// sends a fresh customer on each ride in turn. The buildings have to stand before the start, and
// the set of items links the two halves: it keeps duplicates out and then lists the rides to play.
TEST(RidesContent, EveryRideOfEachBeachEndsInAServedCustomer) {
  session_test::SampleSession sample;
  sample.log_in("Ann");
  for (const std::string& beach : {session_test::cove, session_test::bay}) {
    SCOPED_TRACE(beach);
    auto obstacles = beach_obstacles(beach);
    ASSERT_NE(obstacles, nullptr);
    ride_test::RideLevel level(sample.session, beach, std::move(obstacles));
    const auto& settings = sample.session.beach(beach)->buildings_settings();
    const auto& catalogue = sample.session.buildings_descriptor();
    // One building of the beach for each ride item, the first that offers it.
    std::set<std::string> items;
    for (std::size_t b = 0; b < catalogue.size(); ++b) {
      const core::BuildingDescriptor& building = *catalogue.building(b);
      // The catalogue is common to both beaches; a building with no slot on this one can't stand
      // here.
      if (settings.positions_count(building.id()) == 0) continue;
      for (std::size_t n = 0; n < building.n_items(); ++n) {
        const std::string& item = building.item_id(n);
        // Passes over items that have no special action, shown by a negative result, the
        // playground, and items another building already supplies.
        if (gui::special_action_of_item(item) < 0 || item == "playground" || items.count(item)) continue;
        if (!has_ride_section(beach, building, item)) continue;
        const auto ride = level.add_building(building.kind(), building.id(), {});
        ride->items().add(customers_test::make_item(item));
        // The building takes its first slot; the others are not tried here.
        const auto place = settings.building_position(building.id(), 0);
        ride->set_position(static_cast<float>(place.x), static_cast<float>(place.y));
        // Recorded only once the building stands, so each item in the set has a place to ride at.
        items.insert(item);
      }
    }
    // Guards against an empty pass: if the sections were not found, the loop below would have
    // nothing to play and the test would succeed.
    EXPECT_GE(items.size(), 4u);
    if (beach == session_test::bay) {
      EXPECT_EQ(items.count("aquapark"), 1u);
    }
    level.start();
    const auto& seller = level.navigator.seller_default_position();
    for (const std::string& item : items) {
      // Each ride has its own customer, beginning at the seller's default place, so the walk to
      // the start is part of what is played.
      ride_test::Rider& rider = level.add_rider({static_cast<float>(seller.x), static_cast<float>(seller.y)});
      level.controller.start_special_action(rider.customer, item);
      // The limit of 60 turns a customer who gets stuck into a failure that tells where, instead
      // of a test that never ends.
      EXPECT_TRUE(level.run_until_served(rider, 60.0f)) << item << " never ended, the customer at "
                                                        << rider.position().x << "; " << rider.position().y;
      // Being served isn't enough: the controller must also have let go of the customer's action.
      EXPECT_FALSE(level.controller.has_action(rider.customer)) << item;
    }
  }
}

}  // namespace
