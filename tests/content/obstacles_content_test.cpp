// The obstacle pictures of the buildings, decors and sprites: each covers
// whole opaque cells, and each fits the grid of its beach wherever the beach
// places it, so that no level start fails on "Attempt to add obstacle beyond
// the map". An object's picture lies on its animation's box, whose
// bottom-middle point is the object's position.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "content/content_test_support.hpp"
#include "core/BeachDescriptor.hpp"
#include "core/BuildingDescriptor.hpp"
#include "core/BuildingsDescriptor.hpp"
#include "core/BuildingsSettings.hpp"
#include "core/DecorDescriptor.hpp"
#include "core/DecorsDescriptor.hpp"
#include "core/DecorsUpgrades.hpp"
#include "core/Session.hpp"
#include "core/SpriteDescriptor.hpp"
#include "core/SpritesDescriptor.hpp"
#include "engine/MemoryImage.hpp"
#include "gui/characters/ObstaclesMap.hpp"
#include "session/sample_session.hpp"

namespace {

namespace fs = std::filesystem;
using corva::tidewell::gui::ObstaclesMap;
using Point = corva::math::Point2<int>;

const fs::path generated = GENERATED_CONTENT_DIR;

// One obstacle picture at one place of a beach. The file name is relative to the data folder and
// has no extension, which the test adds. The label serves the failure messages alone.
struct Placement {
  std::string what;
  std::string obstacle_file;
  Point position;
};

// Gathers the objects in three passes, buildings, decors and sprites, and copies their names and
// points, so the result doesn't depend on the descriptors' lifetime. A building appears once for
// each slot the beach gives it, so one with two slots yields two entries with the same picture,
// and one with none yields nothing.
std::vector<Placement> placements(corva::tidewell::core::Session& session, const std::string& beach) {
  std::vector<Placement> found;
  const auto& descriptor = *session.beach(beach);
  const auto& settings = descriptor.buildings_settings();
  const auto& buildings = session.buildings_descriptor();
  for (std::size_t b = 0; b < buildings.size(); ++b) {
    const auto& building = *buildings.building(b);
    for (unsigned slot = 0; slot < settings.positions_count(building.id()); ++slot) {
      found.push_back({building.id() + " " + std::to_string(slot), building.obstacle_file(),
                       settings.building_position(building.id(), slot)});
    }
  }
  const auto& decors = session.decors_descriptor();
  // The list is given its full size first, because group_ids fills the caller's strings through a
  // pointer and a count.
  std::vector<std::string> groups(decors.n_groups());
  decors.group_ids(groups.data(), groups.size());
  for (const std::string& group : groups) {
    // Each upgrade step of a group counts, not just the first, since the pictures of a group's
    // decors may differ in size and place.
    for (unsigned i = 0; i < descriptor.decors_upgrades().count(group); ++i) {
      const auto& decor = *decors.decor(descriptor.decors_upgrades().decor_id(group, i));
      found.push_back({descriptor.decors_upgrades().decor_id(group, i), decor.obstacle_file(), decor.position_ref()});
    }
  }
  const auto sprites = session.sprites_descriptor(beach);
  for (int i = 0; i < sprites->n_sprites(); ++i) {
    const auto sprite = sprites->sprite_descriptor(i);
    found.push_back({"sprite " + std::to_string(i), sprite->obstacle_file(), sprite->position()});
  }
  return found;
}

// The size is tested before the pixels: 30 x 20 passes on to them, while 30 x 25 fails at once, as
// 25 leaves 5 over. One pixel that isn't fully opaque is enough to refuse the picture.
bool whole_opaque_cells(Kite::MemoryImage& image) {
  if (image.GetWidth() % 10 != 0 || image.GetHeight() % 10 != 0) return false;
  const std::uint32_t* bits = image.GetBits();
  for (int i = 0; i < image.GetWidth() * image.GetHeight(); ++i) {
    // Alpha is the top byte of a pixel, and the unsigned type keeps the shift from bringing in
    // sign bits.
    if ((bits[i] >> 24) != 0xFF) return false;
  }
  return true;
}

TEST(ObstaclesContent, EveryObjectsPictureIsWholeOpaqueCellsAndFitsWhereverItsBeachPlacesIt) {
  session_test::SampleSession sample;
  for (const std::string& beach : {session_test::cove, session_test::bay}) {
    SCOPED_TRACE(beach);
    const std::vector<Placement> objects = placements(sample.session, beach);
    ASSERT_FALSE(objects.empty());
    // One map serves the whole beach, so its objects are added on top of the static picture and of
    // one another. Overlaps don't matter here, only whether an addition throws.
    ObstaclesMap map(1024, 768);
    map.create(std::shared_ptr<Kite::MemoryImage>(content_test::decode_picture(
                   (generated / "data/Gui/Obstacles" / (beach + "-static.png")).string())),
               10, 10);
    for (const Placement& object : objects) {
      SCOPED_TRACE(object.what);
      const fs::path file = generated / "data" / (object.obstacle_file + ".png");
      const std::unique_ptr<Kite::MemoryImage> image(content_test::decode_picture(file.string()));
      // A missing picture ends the test, since the lines below dereference it. The other checks
      // let the loop go on to the next object.
      ASSERT_NE(image, nullptr) << "no obstacle picture " << file;
      EXPECT_TRUE(whole_opaque_cells(*image));
      // Turns the bottom-middle point into the top left corner. A 60 x 40 picture at (500, 300)
      // gets its corner at (470, 260).
      const Point box{object.position.x - image->GetWidth() / 2, object.position.y - image->GetHeight()};
      // The map moves a named obstacle by up to a cell less one pixel.
      for (const int shift : {0, 9}) {
        // The two ends of the range stand for all shifts between. A 60 pixel wide picture with its
        // corner at 470 covers pixels 470 to 529; moved by 9 it covers 479 to 538 and so reaches
        // one more column of cells. A picture flush with the right or bottom edge can thus fit at
        // 0 and still fail at 9.
        EXPECT_NO_THROW(map.add_obstacle(image.get(), {box.x + shift, box.y + shift})) << "at " << shift;
      }
    }
  }
}

}  // namespace
