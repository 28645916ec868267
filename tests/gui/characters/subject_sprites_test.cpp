// A character's sprites: spots from files or loaded data, placed at the
// character's position less their centre plus their tuned offset, with live
// offset and frame-rate properties.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>
#include <typeinfo>

#include "corva/kite/KitePropertyHolder.hpp"
#include "corva/kite/KitePropertyManager.hpp"
#include "corva/kite/properties/Properties.hpp"
#include "corva/kite/properties/Property.hpp"
#include "engine/Graphics.hpp"
#include "gui/characters/SubjectSprites.hpp"
#include "gui/characters/character_fixtures.hpp"
#include "gui/characters/loader_fixture.hpp"
#include "support/TempFolder.hpp"

namespace {

using corva::tidewell::gui::SubjectSprites;
using Rect = corva::math::Rectangle2<int>;

// Checks where a set of sprites places each spot, how long its frames play and what happens when a
// spot or file is missing. A test adds spots, makes one current, sets a position and updates; the
// box and the drawing then follow from that state. Offsets and frame rates come from two property
// groups keyed by spot id. The tests create such a property before adding its spot and change it
// afterwards to see the spot follow.
constexpr const char* offsets = "root/game/subject/offsets/rescuer";
constexpr const char* rates = "root/game/subject/fps/rescuer";

// Loads the common properties before each test body, so that tune and retune have a manager to
// work on, and gives every test one set for the rescuer.
class SubjectSpritesTest : public loader_test::LoaderTest {
 protected:
  SubjectSpritesTest() {
    registry.get().load(corva::kite::common_property_manager_id, folder.path() + "/properties.xml");
  }

  // Creates the property with its value, as the properties file would hold it.
  static void tune(const std::string& group, const std::string& spot_id, const std::string& text) {
    corva::kite::KitePropertyHolder(group, corva::kite::common_property_manager_id).value_text(spot_id, text);
  }
  // Changes a property that is already there. The results of both lookups are used unchecked, so
  // the group and the property must have been created with tune first.
  static void retune(const std::string& group, const std::string& spot_id, const std::string& text) {
    corva::kite::common_property_manager()->find_properties(group)->find_property(spot_id)->set_value(text);
  }

  // The box of the spot shown at the position after one update.
  static Rect placed(SubjectSprites& sprites, const std::string& spot_id, corva::math::Point2<float> position) {
    sprites.set_current_spot(spot_id);
    sprites.set_position(position);
    sprites.update(0.0f);
    return sprites.current_rect();
  }

  SubjectSprites sprites{"root/game/rescuer", "rescuer", true};
};

TEST_F(SubjectSpritesTest, AnImageSpotIsCentredOnThePositionRoundedHalfAwayFromZero) {
  // Frames 61 × 40: the centre is (30, 20) whichever way they face.
  for (const bool mirrored : {false, true}) {
    // The second pass adds the same id again, which replaces the spot from the first pass.
    sprites.add_image_spot("stand-down", character_test::strip(3, 61, 40), mirrored);
    EXPECT_EQ(placed(sprites, "stand-down", {100.5f, 50.4f}), Rect(71, 30, 132, 70)) << mirrored;
    EXPECT_EQ(placed(sprites, "stand-down", {-100.5f, -50.5f}), Rect(-131, -71, -70, -31)) << mirrored;
  }
  EXPECT_FLOAT_EQ(sprites.play_time("stand-down"), 3.0f / 15.0f) << "frames at 15 per second";
}

TEST_F(SubjectSpritesTest, AnImageSpotDrawsItsFramesMirroredWhenAsked) {
  // One 2 × 1 frame: red then blue.
  auto frame = character_test::strip(1, 2, 1);
  frame->GetBits()[0] = 0xFFFF0000u;
  frame->GetBits()[1] = 0xFF0000FFu;
  frame->NoteBitsChanged();
  for (const bool mirrored : {false, true}) {
    sprites.add_image_spot("stand-down", frame, mirrored);
    sprites.set_current_spot("stand-down");
    // The centre of a 2 × 1 frame is (1, 0), so this position puts the frame's corner at the
    // origin and it covers the canvas exactly.
    sprites.set_position({1.0f, 0.0f});
    sprites.update(0.0f);
    Kite::MemoryImage canvas;
    canvas.Create(2, 1);
    Kite::Graphics graphics(&canvas);
    sprites.draw(graphics);
    const std::uint32_t left = canvas.GetBits()[0];
    // Compares the red and blue channels instead of an exact colour, so slight changes made by
    // drawing do not matter. Unmirrored, the left pixel is the red one; mirrored, it is the blue
    // one.
    const bool red = ((left >> 16) & 0xFFu) > (left & 0xFFu);
    EXPECT_EQ(red, !mirrored) << std::hex << left;
  }
}

TEST_F(SubjectSpritesTest, AnAnimationSpotIsPlacedUncentredAndMirroredByItsScale) {
  sprites.add_animation3d_spot("throw-down-right", character_test::triangle(), false);
  sprites.add_animation3d_spot("throw-down-left", character_test::triangle(), true);
  // The triangle spans x 0 to 10 and y -20 to 0 from its origin, half a
  // pixel up and left; mirrored, x -10 to 0 half a pixel right.
  EXPECT_EQ(placed(sprites, "throw-down-right", {100, 50}), Rect(99, 29, 109, 49));
  EXPECT_EQ(placed(sprites, "throw-down-left", {100, 50}), Rect(90, 29, 100, 49));
}

// The path is given without an extension. If a file with ".a3d" added exists it becomes an
// animation spot, otherwise the path is loaded as a picture. The boxes tell the two apart, since
// only a picture is centred.
TEST_F(SubjectSpritesTest, AddSpotPrefersTheAnimationFileAndElseTakesThePicture) {
  test_support::write_file("data/Gui/Subjects/rescuer-throw-down-right.a3d", character_test::triangle_file());
  sprites.add_spot("throw-down-right", "data/Gui/Subjects/rescuer-throw-down-right", false);
  sprites.add_spot("stand-down", "data/Gui/Subjects/rescuer-stand-down", false);
  EXPECT_EQ(placed(sprites, "throw-down-right", {100, 50}), Rect(99, 29, 109, 49)) << "the animation";
  // The application's pictures are 2 × 2, one frame.
  EXPECT_EQ(placed(sprites, "stand-down", {100, 50}), Rect(99, 49, 101, 51)) << "the picture, centred";
  // The picture is the last thing loaded, and it was asked for by the bare path.
  EXPECT_EQ(app.loads().back(), "data/Gui/Subjects/rescuer-stand-down");
}

// The first case has neither an animation nor a picture. The second has an animation file with
// unusable content, which raises at once instead of falling back to the picture. In both, the id
// must not be left behind as a half-made spot.
TEST_F(SubjectSpritesTest, AFileThatDoesNotLoadRaisesAndLeavesTheSetUnchanged) {
  app.missing.insert("data/Gui/Subjects/rescuer-stand-down");
  test_support::write_file("data/Gui/Subjects/rescuer-fake-down.a3d", "not an animation");
  const struct {
    std::string spot_id, message;
  } cases[] = {
      {"stand-down", "Cannot load subject's animation action data/Gui/Subjects/rescuer-stand-down"},
      {"fake-down", "Cannot load subject's animation3d action data/Gui/Subjects/rescuer-fake-down.a3d"},
  };
  for (const auto& c : cases) {
    try {
      sprites.add_spot(c.spot_id, "data/Gui/Subjects/rescuer-" + c.spot_id, false);
      ADD_FAILURE() << c.spot_id << " loaded";
    } catch (const std::exception& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
    EXPECT_FALSE(sprites.has_spot(c.spot_id));
  }
}

TEST_F(SubjectSpritesTest, SpritesKeptOutOfTheSkinCacheLoadTheirOwnPicturesOncePerSet) {
  for (const bool cached : {true, false}) {
    // Each pass uses its own path, so loads counted in the second pass cannot include any from the
    // first.
    const std::string path = "data/Gui/Subjects/seller-torch-stand-" + std::string(cached ? "down" : "up");
    const auto loads_of_path = [&] {
      // Taken once into a local so that begin and end belong to the same list.
      const auto loads = app.loads();
      return std::count(loads.begin(), loads.end(), path);
    };
    SubjectSprites first("root/game/seller", "seller-torch", cached);
    SubjectSprites second("root/game/seller", "seller-torch", cached);
    first.add_spot("stand-down", path, false);
    second.add_spot("stand-down", path, false);
    // A mirrored direction shows the same file: the set's picture serves it.
    second.add_spot("stand-down-mirrored", path, true);
    EXPECT_EQ(placed(second, "stand-down", {10, 10}), Rect(9, 9, 11, 11)) << cached;
    EXPECT_EQ(placed(second, "stand-down-mirrored", {10, 10}), Rect(9, 9, 11, 11)) << cached;
    // Through the cache both sets share one load. Without it each set loads the picture once,
    // which makes 2; the mirrored spot would make it 3 if it did not reuse its own set's picture.
    EXPECT_EQ(loads_of_path(), cached ? 1 : 2) << cached;
  }
}

TEST_F(SubjectSpritesTest, OffsetPropertiesMoveTheirSpotAndStayLive) {
  tune(offsets, "stand-down", "3; -4");
  sprites.add_image_spot("stand-down", character_test::strip(1, 10, 10), false);
  sprites.add_image_spot("fake-down", character_test::strip(1, 10, 10), false);
  // The centre of a 10 × 10 frame is (5, 5), so the corner is 100 - 5 + 3 = 98 and 100 - 5 - 4 =
  // 91.
  EXPECT_EQ(placed(sprites, "stand-down", {100, 100}), Rect(98, 91, 108, 101));
  EXPECT_EQ(placed(sprites, "fake-down", {100, 100}), Rect(95, 95, 105, 105)) << "no property, no offset";
  retune(offsets, "stand-down", "-5; 0");
  EXPECT_EQ(placed(sprites, "stand-down", {100, 100}), Rect(90, 95, 100, 105));

  // A replaced spot is centred and offset anew.
  sprites.add_image_spot("stand-down", character_test::strip(1, 20, 20), false);
  // The centre is now (10, 10) and the property still holds -5 and 0, so the corner is 85 and 90:
  // the offset belongs to the id and survives the replacement.
  EXPECT_EQ(placed(sprites, "stand-down", {100, 100}), Rect(85, 90, 105, 110));
}

// One pass lasts the frame count divided by the rate, so 12 frames take 0.4 s at 30 and 1.2 s at
// 10. Scaling does not start from the spot's own rate but from the property rate bound last in the
// set. The order in which the spots are added therefore matters to the checks below.
TEST_F(SubjectSpritesTest, FrameRatePropertiesSetPlayTimesAndTheBaseOfScaling) {
  tune(rates, "stand-down", "30");
  tune(rates, "fake-down", "10");
  sprites.add_image_spot("stand-down", character_test::strip(12, 4, 4), false);
  EXPECT_FLOAT_EQ(sprites.play_time("stand-down"), 0.4f);
  sprites.add_image_spot("fake-down", character_test::strip(12, 4, 4), false);
  EXPECT_FLOAT_EQ(sprites.play_time("fake-down"), 1.2f);
  sprites.add_image_spot("throw-down-right", character_test::strip(12, 4, 4), false);
  EXPECT_FLOAT_EQ(sprites.play_time("throw-down-right"), 0.8f) << "no property: 15 per second";

  sprites.scale_fps("stand-down", 2.0f);
  // 10 × 2 = 20 frames per second, and 12 / 20 = 0.6; the spot's own 30 doubled would give 0.2.
  EXPECT_FLOAT_EQ(sprites.play_time("stand-down"), 0.6f) << "the rate bound last (10) doubled";
  retune(rates, "stand-down", "24");
  // Setting the property replaces the scaled rate outright: 12 / 24 = 0.5.
  EXPECT_FLOAT_EQ(sprites.play_time("stand-down"), 0.5f) << "live";

  // A rate of 0 holds the frames; one pass stays as long as it was.
  retune(rates, "stand-down", "0");
  // Dividing 12 frames by a rate of 0 would give infinity, so the last usable play time is kept.
  EXPECT_TRUE(std::isfinite(sprites.play_time("stand-down")));
  EXPECT_FLOAT_EQ(sprites.play_time("stand-down"), 0.5f);
  sprites.scale_fps("fake-down", -1.0f);
  EXPECT_FLOAT_EQ(sprites.play_time("fake-down"), 1.2f) << "a negative rate holds the frames too";
}

// The text is turned into a number when the spot is added, so the error comes from that call and
// not from tune.
TEST_F(SubjectSpritesTest, AFrameRateThatIsNotANumberRaisesABadCast) {
  tune(rates, "stand-down", "fast");
  EXPECT_THROW(sprites.add_image_spot("stand-down", character_test::strip(1, 4, 4), false), std::bad_cast);
}

TEST_F(SubjectSpritesTest, AMissingCurrentSpotDrawsNothingButFailsAnUpdate) {
  sprites.add_image_spot("stand-down", character_test::strip(1, 4, 4), false);
  EXPECT_EQ(sprites.current_rect(), Rect()) << "none current yet";
  // Making an unknown id current is accepted without complaint; the missing spot shows only when
  // it is used.
  sprites.set_current_spot("move-up");
  Kite::MemoryImage canvas;
  canvas.Create(4, 4);
  Kite::Graphics graphics(&canvas);
  EXPECT_NO_THROW(sprites.draw(graphics));
  EXPECT_EQ(sprites.current_rect(), Rect());
  EXPECT_FLOAT_EQ(sprites.play_time("move-up"), 0.0f);
  try {
    // Drawing, the box and the play time tolerate the missing spot, but an update raises and names
    // the id, so a wrong id cannot go unnoticed once the sprites are updated.
    sprites.update(0.1f);
    FAIL() << "updated a missing spot";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "Attempt to take non-existent subject sprite: move-up");
  }
}

}  // namespace
