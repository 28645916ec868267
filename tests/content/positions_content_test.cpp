// The walking paths and the beaches' named places: every shipped ".pmap"
// file is the path its picture gives, each path is unbroken, and every place
// a character is sent to stands on a free cell of its beach's obstacles map.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "content/content_test_support.hpp"
#include "core/BeachDescriptor.hpp"
#include "core/BuildingDescriptor.hpp"
#include "core/BuildingsDescriptor.hpp"
#include "core/BuildingsSettings.hpp"
#include "core/game_data_documents.hpp"
#include "corva/kite/ConfigDocument.hpp"
#include "corva/kite/KitePropertyHolder.hpp"
#include "corva/kite/KitePropertyManager.hpp"
#include "corva/kite/PropertyManagerRegistry.hpp"
#include "corva/enum_arithmetics.hpp"
#include "engine/MemoryImage.hpp"
#include "engine/ResourceManager.hpp"
#include "gui/characters/ObstaclesMap.hpp"
#include "gui/characters/PositionsNavigator.hpp"
#include "gui/characters/positions_cache_file.hpp"
#include "logic/ItemKind.hpp"
#include "session/sample_session.hpp"
#include "support/TempFolder.hpp"

namespace {

namespace fs = std::filesystem;
using corva::kite::PositionsPath;
using corva::tidewell::gui::ObstaclesMap;
using corva::tidewell::gui::PositionsNavigator;

const fs::path generated = GENERATED_CONTENT_DIR;
const std::string content_folder = CORAL_CONTENT_DIR;

// The result may be null, so callers check it before use.
std::unique_ptr<Kite::MemoryImage> picture(const fs::path& path) {
  return std::unique_ptr<Kite::MemoryImage>(content_test::decode_picture(path.string()));
}

// Follows each map's element from the skin to its picture id, through the resources file to the
// picture, and compares the path stored in the ".pmap" file with one scanned anew from the pixels.
// Changing a picture therefore calls for making its file again.
TEST(PositionsContent, EveryShippedFileIsTheUnbrokenPathOfItsPicture) {
  corva::kite::ConfigDocument skin;
  ASSERT_TRUE(skin.load(content_folder + "/xml/properties.xml"));
  Kite::ResourceManager resources(nullptr);
  ASSERT_TRUE(resources.ParseResourcesFile(content_folder + "/xml/resources.xml"));
  for (const std::string element : {"customer-positions-map/driftwood-cove", "customer-positions-map/lantern-bay",
                                    "shark-positions-map", "shark-tail-positions-map"}) {
    SCOPED_TRACE(element);
    // The key ends where the attribute name follows, as in "game/shark-positions-map/@image_id".
    const std::string key = "game/" + element + "/@";
    const std::string id = skin.get<std::string>(key + "image_id", "");
    const auto record = resources.mImageMap.find(id);
    ASSERT_NE(record, resources.mImageMap.end()) << "no picture of id " << id;
    const auto image = picture(generated / record->second->mPath);
    ASSERT_NE(image, nullptr);

    const std::string name = skin.get<std::string>(key + "path", "");
    PositionsPath shipped;
    std::string why;
    // The reader is given the stored file along with a fingerprint of the picture file's present
    // bytes, so the two are taken as a pair. The record's path has no extension, hence the ".png"
    // added for reading the bytes. On failure the reason goes into the message.
    ASSERT_TRUE(corva::tidewell::gui::read_positions_cache(
        test_support::read_file((generated / "data" / (name + ".pmap")).string()),
        corva::tidewell::gui::picture_files_fingerprint(
            {test_support::read_file((generated / (record->second->mPath + ".png")).string())}),
        shipped, why))
        << why;
    // The sizes are compared before the positions, because the loop below uses one index for both
    // paths.
    const PositionsPath scanned = corva::tidewell::gui::positions_path_of_picture(*image);
    ASSERT_EQ(shipped.size(), scanned.size());
    // A level places its first customer and the shark at an end of the path.
    ASSERT_GE(shipped.size(), 2);
    for (std::int32_t i = 0; i < shipped.size(); ++i) {
      ASSERT_EQ(shipped.position(i), scanned.position(i)) << i;
      // The first position has no predecessor to measure a step from.
      if (i == 0) continue;
      const PositionsPath::Point &from = shipped.position(i - 1), &to = shipped.position(i);
      // A step may go at most one pixel along each axis, diagonals included: from (10, 10) to (11,
      // 11) is unbroken, to (12, 10) is a gap. The order of the positions matters as well as their
      // set.
      ASSERT_TRUE(std::abs(to.x - from.x) <= 1 && std::abs(to.y - from.y) <= 1) << "a gap before position " << i;
    }
  }
}

// ---- Free cells ------------------------------------------------------------

using Point = corva::math::Point2<int>;

// A named pixel position, not a cell; the test converts it when it looks at the map.
struct Place {
  std::string what;
  Point at;
};

std::string text_of(const Point& point) {
  std::string text = "(";
  text += std::to_string(point.x);
  text += ", ";
  text += std::to_string(point.y);
  text += ')';
  return text;
}

// Rounds to the nearest pixel, halves away from zero, where a plain cast would cut towards zero.
// With a base of 100 an offset of 2.5 gives 103 and one of -2.5 gives 97.
Point rounded(const Point& base, const PositionsNavigator::Offset& offset) {
  return Point(base.x + static_cast<int>(std::lround(offset.x)), base.y + static_cast<int>(std::lround(offset.y)));
}

// Expects a navigator that has been loaded. The places that exist once come first, then the
// numbered lists, whose lengths the navigator tells, so a list that grows is covered without a
// change here.
std::vector<Place> navigator_places(PositionsNavigator& navigator) {
  std::vector<Place> places = {
      {"seller default", navigator.seller_default_position()},
      {"customer shower", navigator.customer_shower_position()},
      {"customer scared exit", navigator.customer_scared_exit_position()},
      {"cleaning robot parking", navigator.cleaning_robot_parking_position()},
      {"cleaning woman parking", navigator.cleaning_woman_parking_position()},
  };
  for (unsigned i = 0; i < navigator.seller_idle_positions_count(); ++i)
    places.push_back({"seller idle " + std::to_string(i), navigator.seller_idle_position(i)});
  for (unsigned i = 0; i < navigator.customer_exit_positions_count(); ++i)
    places.push_back({"customer exit " + std::to_string(i), navigator.customer_exit_position(i)});
  return places;
}

// Every slot of every building that may stand at each place of the beach.
std::vector<Place> parking_places(const corva::tidewell::core::Session& session, const std::string& beach,
                                  PositionsNavigator& navigator) {
  // Two counts are at work: the beach's settings tell how many slots a building has, the navigator
  // how many customers park at it. Two slots with three customer places each give 2 * (3 + 1) = 8
  // places, the seller's being the one added.
  std::vector<Place> places;
  const auto& settings = session.beach(beach)->buildings_settings();
  const auto& buildings = session.buildings_descriptor();
  for (std::size_t b = 0; b < buildings.size(); ++b) {
    const std::string& id = buildings.building(b)->id();
    for (unsigned slot = 0; slot < settings.positions_count(id); ++slot) {
      const Point base = settings.building_position(id, slot);
      const std::string where = id + " " + std::to_string(slot);
      for (unsigned n = 0; n < navigator.positions_count(id); ++n)
        places.push_back(
            {where + " customer " + std::to_string(n), rounded(base, navigator.customer_parking_offset(id, n))});
      // The seller's offset depends on the building alone, so there is one such place for each
      // slot, even where no customer parks.
      places.push_back({where + " seller", rounded(base, navigator.seller_parking_offset(id))});
    }
  }
  return places;
}

// The start of each item's special action, and each ride's start and finish.
std::vector<Place> ride_places(const std::string& beach, PositionsNavigator& navigator) {
  using namespace corva::tidewell;
  // The two documents are looked up apart, since an item may have a start position, a ride
  // section, both or neither.
  std::vector<Place> places;
  const auto* rides = corva::kite::property_manager_by_id(core::customer_special_actions_document_id);
  const auto* starts = corva::kite::property_manager_by_id(core::positions_navigator_document_id);
  // Begins at the rubber ring, so item kinds before it in the enumeration are not looked at. The
  // end value is a count, not a kind.
  for (logic::ItemKind kind = logic::item_rubber_ring; kind != logic::item_kind_count; corva::increment_enum(kind)) {
    const std::string item = logic::name_of(kind);
    // The navigator is asked only once the property is known to exist, so an item without a start
    // position is passed over rather than counted as misplaced.
    if (starts->find_properties("root/beaches/" + beach + "/positions-navigator/special-action-start-position/" + item))
      places.push_back({item + " special action start", navigator.special_action_start_position(item)});
    const std::string ride = "root/beaches/" + beach + "/customer-special-actions/" + item;
    // An item without a ride section on this beach is no failure here; it just adds no places.
    if (rides == nullptr || rides->find_properties(ride) == nullptr) continue;
    corva::kite::KitePropertyHolder holder(ride, core::customer_special_actions_document_id);
    // The default lies outside the map, so a section that lacks a point isn't given a believable
    // place on the beach.
    places.push_back({item + " ride start", holder.get_point("start_position", Point(-1, -1))});
    places.push_back({item + " ride finish", holder.get_point("finish_position", Point(-1, -1))});
  }
  return places;
}

// For each beach the static picture becomes a map, the navigator is loaded, and places from three
// sources are joined in one list and checked. Obstacles of buildings, decors and sprites are not
// added to this map, so a free cell means free of the static picture.
TEST(PositionsContent, EveryPlaceACharacterIsSentToIsAFreeCell) {
  session_test::SampleSession sample;
  for (const std::string& beach : {session_test::cove, session_test::bay}) {
    SCOPED_TRACE(beach);
    const fs::path obstacles = generated / "data/Gui/Obstacles" / (beach + "-static");
    std::shared_ptr<Kite::MemoryImage> image(content_test::decode_picture(obstacles.string()));
    ASSERT_NE(image, nullptr) << "no static obstacles picture " << obstacles;
    ObstaclesMap map(1024, 768);
    map.create(image, 10, 10);

    PositionsNavigator navigator(sample.session, beach);
    // Must come before the helpers below, which read positions and counts from the navigator.
    navigator.load();
    std::vector<Place> places = navigator_places(navigator);
    const std::vector<Place> parking = parking_places(sample.session, beach, navigator);
    const std::vector<Place> rides = ride_places(beach, navigator);
    places.insert(places.end(), parking.begin(), parking.end());
    places.insert(places.end(), rides.begin(), rides.end());

    // Blocked places are collected instead of failing one at a time, so a single run names all
    // those of a beach. An empty text means success.
    std::ostringstream blocked;
    for (const Place& place : places) {
      // Places are in pixels while the map answers for cells, so each point is converted first.
      const ObstaclesMap::Cell cell = map.cell_by_pixel(place.at);
      if (!map.is_passable(cell.x, cell.y)) blocked << "\n  " << place.what << " at " << text_of(place.at);
    }
    EXPECT_EQ(blocked.str(), "") << "places on blocked cells or off the grid:";
  }
}

}  // namespace
