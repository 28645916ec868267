// Positions maps made from pictures, their ".pmap" files, and the level
// start that fills the three maps from those files or from the pictures.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "corva/kite/PositionsPath.hpp"
#include "engine/KiteAppBase.hpp"
#include "engine/MemoryImage.hpp"
#include "engine/ResourceManager.hpp"
#include "engine/engine_test_support.hpp"
#include "gamedata/gamedata_test_support.hpp"
#include "gui/characters/Loader.hpp"
#include "gui/characters/ObstaclesMap.hpp"
#include "gui/characters/PositionsMap.hpp"
#include "gui/characters/loader_fixture.hpp"
#include "gui/characters/positions_cache_file.hpp"
#include "gui/desktop/LevelMaps.hpp"
#include "session/sample_session.hpp"
#include "support/TempFolder.hpp"

namespace {

using corva::kite::PositionsPath;
using corva::tidewell::gui::LevelMaps;
using corva::tidewell::gui::Loader;
using corva::tidewell::gui::PositionsMap;
using corva::tidewell::gui::picture_files_fingerprint;
using corva::tidewell::gui::picture_fingerprint;
using corva::tidewell::gui::positions_cache_bytes;
using corva::tidewell::gui::read_positions_cache;
using Point = PositionsPath::Point;
using Points = std::vector<Point>;
using Pixels = std::vector<std::pair<Point, std::uint32_t>>;

// Checks how painted pictures become ordered points, how those points are stored with a
// fingerprint of their source, and when a stored file is used in place of a scan. The first tests
// drive a map directly; the next feed hand-built bytes to the cache reader; the last run a whole
// level start over temporary folders. The same few helpers paint the pictures and build the
// expected bytes, so an expected file comes from the writer that the layout test pins byte by
// byte. In the level-start tests the Loader must exist before any map is loaded, and the fixture
// sees to that.
constexpr std::uint32_t red_pixel = 0xFFFF0000;
constexpr std::uint32_t green_pixel = 0xFF00FF00;

// Pixels are addressed row by row, so (5, 0) in a picture 6 wide is index 5 and (1, 3) is index
// 19. Nothing checks the bounds: each point must lie inside the width and height passed. Pixels
// not listed keep what Create leaves, and the "nothing set" case relies on that giving no points.
std::shared_ptr<Kite::MemoryImage> picture(int width, int height, const Pixels& pixels) {
  auto image = std::make_shared<Kite::MemoryImage>();
  image->Create(width, height);
  for (const auto& [at, colour] : pixels) image->GetBits()[at.y * width + at.x] = colour;
  return image;
}

// Copies the path out into a plain vector, which can be compared with == and outlives the map the
// path came from.
Points points_of(const PositionsPath& path) {
  Points points;
  for (std::int32_t i = 0; i < path.size(); ++i) points.push_back(path.position(i));
  return points;
}

PositionsPath path_of(int width, int height, const Pixels& pixels) {
  PositionsMap map;
  map.create(picture(width, height, pixels));
  return map.path();
}

// The pictures are 6 × 4, so x runs to 5 and y to 3. With one colour the points come row by row:
// (5, 0), (3, 1), (1, 3). A second colour anywhere switches the order to x, with ties in a column
// going by y. The last case has zero alpha yet counts, so a pixel is judged by its whole value and
// not by its opacity.
TEST(PositionsMap, OrdersByXWhenColoursDifferAndKeepsScanOrderOtherwise) {
  struct Case {
    const char* what;
    Pixels pixels;
    Points expected;
  };
  const std::vector<Case> cases = {
      {"nothing set", {}, {}},
      {"one colour: scan order, even where a lower point lies further left",
       {{Point(5, 0), red_pixel}, {Point(1, 3), red_pixel}, {Point(3, 1), red_pixel}},
       {Point(5, 0), Point(3, 1), Point(1, 3)}},
      {"two colours: by x", {{Point(5, 0), red_pixel}, {Point(1, 3), green_pixel}}, {Point(1, 3), Point(5, 0)}},
      {"two colours in one column: top to bottom",
       {{Point(2, 0), green_pixel}, {Point(2, 3), red_pixel}, {Point(0, 2), red_pixel}},
       {Point(0, 2), Point(2, 0), Point(2, 3)}},
      {"a clear pixel with colour bits is a point", {{Point(4, 2), 0x00FF0000}}, {Point(4, 2)}},
  };
  for (const Case& c : cases) EXPECT_EQ(points_of(path_of(6, 4, c.pixels)), c.expected) << c.what;
}

// A failed create must not touch the earlier result: the point (1, 1) is still there after both
// refusals. The second picture is only 1 pixel wide, so it is refused for its height of 8193 and
// not for its pixel count.
TEST(PositionsMap, RefusesMissingAndOversizedPicturesKeepingItsPath) {
  PositionsMap map;
  map.create(picture(4, 4, {{Point(1, 1), red_pixel}}));
  EXPECT_EQ(session_test::failure_of([&] { map.create(nullptr); }),
            "Attempt to create positions map from invalid image");
  EXPECT_EQ(session_test::failure_of([&] { map.create(picture(1, 8193, {})); }),
            "Attempt to create positions map from oversized image");
  EXPECT_EQ(points_of(map.path()), Points{Point(1, 1)});
}

TEST(PositionsMap, StartsEmptyAndAnswersItsEndsAndOffset) {
  PositionsMap map;
  EXPECT_FALSE(map.is_created());
  EXPECT_EQ(map.offset(), corva::math::Point2<int>(0, 0));
  EXPECT_EQ(session_test::failure_of([&] { map.first_position(); }),
            "Attempt to take non-existent positions-path's position");
  EXPECT_EQ(session_test::failure_of([&] { map.last_position(); }),
            "Attempt to take non-existent positions-path's position");

  // A picture without points still counts as created, so is_created() and an empty path have to be
  // told apart.
  map.create(picture(8, 2, {}));
  EXPECT_TRUE(map.is_created());
  EXPECT_TRUE(map.path().empty());

  PositionsPath path;
  const Points points = {Point(3, 4), Point(5, 6), Point(7, 8)};
  // The path is built by hand, with no picture behind it, to show that the ends are simply the
  // first and last points of whatever path is set.
  path.append(points.data(), points.size());
  map.set_path(path);
  map.set_offset(corva::math::Point2<int>(-2, 9));
  EXPECT_EQ(map.first_position(), Point(3, 4));
  EXPECT_EQ(map.last_position(), Point(7, 8));
  EXPECT_EQ(map.offset(), corva::math::Point2<int>(-2, 9));
}

// The configuration outlives a single test, so it is reset both before the plain map is made and
// at the end; otherwise the tuning flag would leak into later tests.
TEST(PositionsMap, KeepsItsPictureOnlyInTuningMode) {
  session_test::reset_configuration();
  const auto image = picture(2, 2, {});
  PositionsMap plain;
  plain.create(image);
  EXPECT_EQ(plain.picture(), nullptr);

  session_test::configure("debug/@tunning_mode_enabled", true);
  PositionsMap tuned;
  tuned.create(image);
  // Pointer equality: the map shares the very picture it was given and makes no copy.
  EXPECT_EQ(tuned.picture(), image);
  session_test::reset_configuration();
}

// ---- The ".pmap" file ------------------------------------------------------

std::string int32s(const std::vector<std::int32_t>& values) {
  // Writes each value as four bytes, lowest first, whatever the byte order of the machine. The
  // cast to unsigned keeps the shifts well defined for negative values: -2 becomes FE FF FF FF.
  std::string bytes;
  for (const std::int32_t value : values)
    for (int shift = 0; shift < 32; shift += 8)
      bytes += static_cast<char>((static_cast<std::uint32_t>(value) >> shift) & 0xFF);
  return bytes;
}

// The fingerprint's tag and value, as the writer puts them after the points.
std::string trailer(std::uint64_t fingerprint) {
  // Twelve bytes: the tag, then the low half of the fingerprint, then the high half. The narrowing
  // casts keep the bit patterns, which int32s writes out unchanged.
  return int32s({0x314B4D50, static_cast<std::int32_t>(fingerprint), static_cast<std::int32_t>(fingerprint >> 32)});
}

// Holds one picture and its fingerprint for the reader tests. The image is declared first because
// the fingerprint's initialiser dereferences it, and members are initialised in declaration order.
class PositionsCacheFile : public ::testing::Test {
 protected:
  std::shared_ptr<Kite::MemoryImage> image =
      picture(6, 4, {{Point(5, 0), red_pixel}, {Point(1, 3), green_pixel}, {Point(1, 1), red_pixel}});
  std::uint64_t fingerprint = picture_fingerprint(*image);

  // Reads against the fixture's own fingerprint, so a test varies only the bytes. The path and the
  // reason are output parameters.
  bool read(const std::string& bytes, PositionsPath& path, std::string& why) const {
    return read_positions_cache(bytes, fingerprint, path, why);
  }
};

TEST_F(PositionsCacheFile, WritesThePartsLayoutAndReadsItBack) {
  PositionsMap map;
  map.create(image);
  const std::string bytes = positions_cache_bytes(map.path(), fingerprint);
  // The words are a leading 0, the width 6, the height 4, the count 3, then x and y for each
  // point. The picture has two colours, so the points go by x and then down the column: (1, 1),
  // (1, 3), (5, 0).
  EXPECT_EQ(bytes, int32s({0, 6, 4, 3, 1, 1, 1, 3, 5, 0}) + trailer(fingerprint));

  PositionsPath read;
  std::string why;
  // The local path named read hides the fixture's method, hence the explicit this.
  ASSERT_TRUE(this->read(bytes, read, why)) << why;
  EXPECT_EQ(points_of(read), points_of(map.path()));
  EXPECT_EQ(read.width(), 6);
  EXPECT_EQ(read.height(), 4);
}

TEST_F(PositionsCacheFile, ReadsTheEscapedCountAndAnEmptyPath) {
  PositionsPath path;
  std::string why;
  // A count word of -2 means that the real count follows in the next word: here 1, and then the
  // single point (2, 3). Other negative counts are not escapes; the refusal test below feeds -5.
  ASSERT_TRUE(read(int32s({0, 6, 4, -2, 1, 2, 3}) + trailer(fingerprint), path, why)) << why;
  EXPECT_EQ(points_of(path), Points{Point(2, 3)});
  // The path still holds (2, 3) from the read above, so ending up empty shows that a successful
  // read replaces the old points instead of adding to them.
  ASSERT_TRUE(read(int32s({0, 6, 4, 0}) + trailer(fingerprint), path, why)) << why;
  EXPECT_TRUE(path.empty());
}

// Each damaged file must return false, give a reason and leave the caller's path as it was. Most
// cases carry a correct trailer, so the fingerprint cannot be what gets them refused. The two
// points in a 1 × 1 picture are both inside it and all their data is there, so only the count
// against the pixel total is wrong. In the outside case x is 6 where the width of 6 allows 0 to 5.
TEST_F(PositionsCacheFile, RefusesDamagedImpossibleAndStaleFilesLeavingThePath) {
  // Sound up to its last point, so in the two cases that use it only the trailer can be at fault.
  const std::string good = int32s({0, 6, 4, 1, 2, 3});
  const std::vector<std::pair<const char*, std::string>> cases = {
      {"empty", ""},
      {"cut inside the header", int32s({0, 6})},
      {"cut inside the points", int32s({0, 6, 4, 2, 1, 1, 2})},
      {"a count beyond the data", int32s({0, 6, 4, 0x7FFFFFFF, 1, 1}) + trailer(fingerprint)},
      {"a negative count", int32s({0, 6, 4, -5}) + trailer(fingerprint)},
      {"more points than pixels", int32s({0, 1, 1, 2, 0, 0, 0, 0}) + trailer(fingerprint)},
      {"a point outside the picture", int32s({0, 6, 4, 1, 6, 0}) + trailer(fingerprint)},
      {"a negative picture size", int32s({0, -6, 4, 0}) + trailer(fingerprint)},
      {"no fingerprint", good},
      {"another picture's fingerprint", good + trailer(fingerprint + 1)},
  };
  for (const auto& [what, bytes] : cases) {
    PositionsPath path;
    const Points before = {Point(9, 9)};
    // The point (9, 9) lies outside the 6 × 4 pictures and appears in none of the files, so
    // finding it afterwards proves the path was not touched.
    path.append(before.data(), 1);
    std::string why;
    EXPECT_FALSE(read(bytes, path, why)) << what;
    EXPECT_FALSE(why.empty()) << what;
    EXPECT_EQ(points_of(path), before) << what;
  }
}

TEST_F(PositionsCacheFile, FingerprintFollowsEveryPixelAndTheSize) {
  const std::uint32_t pixels[] = {0, 1, 2, 3};
  const std::uint32_t changed[] = {0, 1, 2, 4};
  EXPECT_NE(picture_fingerprint(pixels, 4, 1), picture_fingerprint(changed, 4, 1));
  // The same four pixels as 4 × 1 and as 2 × 2: the values alone would hash alike, so the size has
  // to take part.
  EXPECT_NE(picture_fingerprint(pixels, 4, 1), picture_fingerprint(pixels, 2, 2));
  EXPECT_EQ(picture_fingerprint(pixels, 2, 2), picture_fingerprint(pixels, 2, 2));
}

TEST_F(PositionsCacheFile, FilesFingerprintFollowsEveryByteAndWhereEachFileEnds) {
  EXPECT_NE(picture_files_fingerprint({"abc"}), picture_files_fingerprint({"abd"}));
  // Both lists join up to "abc", so the boundaries between files must enter the fingerprint. The
  // next check shows that even an empty extra file counts.
  EXPECT_NE(picture_files_fingerprint({"ab", "c"}), picture_files_fingerprint({"a", "bc"}));
  EXPECT_NE(picture_files_fingerprint({"abc"}), picture_files_fingerprint({"abc", ""}));
  EXPECT_EQ(picture_files_fingerprint({"ab", "c"}), picture_files_fingerprint({"ab", "c"}));
}

// ---- The level start ---------------------------------------------------------

// Gives the pictures the test sets, by file name, through the resource lists.
class PathPictures : public Kite::KiteAppBase {
 public:
  // Hands out a new copy on each call, so the caller never holds the test's own picture and two
  // loads give two different pointers. An unlisted name gives null, which the missing-picture test
  // uses by erasing an entry.
  Kite::MemoryImage* GetImage(const std::string& file_name, bool) override {
    const auto found = pictures.find(file_name);
    if (found == pictures.end()) return nullptr;
    auto* image = new Kite::MemoryImage(*found->second);
    return image;
  }

  std::map<std::string, std::shared_ptr<Kite::MemoryImage>> pictures;
};

// The customers' map has a child element for the beach, while the two shark maps carry their
// attributes directly. The escaping element borrows the customers' picture but has a path that
// climbs out of the folder it is joined to.
const char skin_body[] =
    "<game>"
    "<static-obstacles-map image_id=\"obstacles\"/>"
    "<customer-positions-map><cove image_id=\"customer-path\" path=\"Gui/Positions/cove-customers\" offset=\"5; 7\"/>"
    "</customer-positions-map>"
    "<shark-positions-map image_id=\"shark-path\" path=\"Gui/Positions/shark\" offset=\"0; 0\"/>"
    "<shark-tail-positions-map image_id=\"tail-path\" path=\"Gui/Positions/shark-tail\" offset=\"0; 0\"/>"
    "<escaping image_id=\"customer-path\" path=\"../../outside\"/>"
    "</game>";

// Joins the image ids of the skin to the file names under which the fixture registers its
// pictures; the names must match those keys exactly, without an extension.
const char resource_list[] =
    "<ResourceManifest><Resources id=\"Positions\">"
    "<Image id=\"customer-path\" path=\"data/positions/customers\"/>"
    "<Image id=\"shark-path\" path=\"data/positions/shark\"/>"
    "<Image id=\"tail-path\" path=\"data/positions/tail\"/>"
    "</Resources></ResourceManifest>";

// Sets up everything a level start needs. Members are built in declaration order, so folder must
// stay above skins, which takes its path. The constructor body runs after all of them and can
// therefore use customers, and it creates the Loader last, once the resource list and pictures are
// in place. The destructor body destroys the Loader while the application and folders it worked
// with still exist.
class PositionsLevelStart : public ::testing::Test {
 protected:
  PositionsLevelStart() : skins(folder.path(), skin_body) {
    test_support::write_file(folder.path() + "/resources.xml", resource_list);
    app.resourceManager->ParseResourcesFile(folder.path() + "/resources.xml");
    app.pictures["data/positions/customers"] = customers;
    app.pictures["data/positions/shark"] = picture(4, 4, {{Point(0, 0), red_pixel}});
    app.pictures["data/positions/tail"] = picture(4, 4, {{Point(3, 3), red_pixel}});
    Loader::create();
  }
  ~PositionsLevelStart() override { Loader::destroy(); }

  std::string cache_file(const std::string& name) const { return cache.path() + "/" + name + ".pmap"; }
  std::string customers_file() const { return cache_file("Gui/Positions/cove-customers"); }

  // Makes new maps on every call, so each call stands for a separate level start and only the
  // files and the Loader carry over. The offset and the points are copied out because the maps end
  // with the call.
  Points load_customers(const std::string& cache_folder) {
    LevelMaps maps(1024, 768, cache_folder);
    maps.load_positions_maps("cove");
    offset = maps.customer_positions_map().offset();
    return points_of(maps.customer_positions_map().path());
  }
  Points load_customers() { return load_customers(cache.path()); }

  engine_test::ScopedPakInterface paks;
  engine_test::CurrentFolder folder;
  gamedata_test::ScopedRegistry registry;
  PathPictures app;
  loader_test::DataFolders data_folders;
  loader_test::Skins skins;
  test_support::TempFolder cache;
  std::shared_ptr<Kite::MemoryImage> customers = picture(8, 2, {{Point(6, 0), red_pixel}, {Point(2, 1), green_pixel}});
  // What scanning the customers' picture gives: its two colours put x 2 before x 6, although (6,
  // 0) is on the higher row.
  const Points scanned = {Point(2, 1), Point(6, 0)};
  corva::math::Point2<int> offset;
};

TEST_F(PositionsLevelStart, TheFirstStartScansAndWritesTheCacheWhichTheNextStartReads) {
  EXPECT_EQ(load_customers(), scanned);
  EXPECT_EQ(offset, corva::math::Point2<int>(5, 7));
  const std::string written = test_support::read_file(customers_file());
  // No picture file lies on disk here, so the cache is stamped with the fingerprint of the decoded
  // pixels.
  EXPECT_EQ(written, positions_cache_bytes(path_of(8, 2, {{Point(6, 0), red_pixel}, {Point(2, 1), green_pixel}}),
                                           picture_fingerprint(*customers)));
  // The new file belongs in the cache folder only; the data folder, where shipped files are looked
  // for, stays as it was.
  EXPECT_FALSE(std::filesystem::exists(folder.path() + "/data/Gui/Positions/cove-customers.pmap"));
  EXPECT_TRUE(std::filesystem::exists(cache_file("Gui/Positions/shark")));
  EXPECT_TRUE(std::filesystem::exists(cache_file("Gui/Positions/shark-tail")));

  // A file made from this picture is believed over the scan.
  const PositionsPath cached = path_of(8, 2, {{Point(1, 1), red_pixel}, {Point(0, 0), red_pixel}});
  // The points (0, 0) and (1, 1) are not in the picture, so getting them back can only mean that
  // the file was read.
  test_support::write_file(customers_file(), positions_cache_bytes(cached, picture_fingerprint(*customers)));
  EXPECT_EQ(load_customers(), points_of(cached));
}

TEST_F(PositionsLevelStart, AShippedFileServesWhenTheUserHasNone) {
  const PositionsPath shipped = path_of(8, 2, {{Point(7, 1), red_pixel}});
  // The shipped file is checked by the same fingerprint as a cached one. Its point (7, 1) is not
  // in the picture, so the result cannot come from a scan.
  test_support::write_file(folder.path() + "/data/Gui/Positions/cove-customers.pmap",
                           positions_cache_bytes(shipped, picture_fingerprint(*customers)));
  EXPECT_EQ(load_customers(), Points{Point(7, 1)});
}

// Each bad file is replaced as well as ignored: the start logs it, scans the picture and writes a
// sound file in its place. The huge count of 0x40000000 points would need 2^33 bytes, a size that
// wraps to 0 in 32-bit arithmetic, so it also guards the reader's length check.
TEST_F(PositionsLevelStart, StaleOrDamagedFilesAreRebuiltFromThePicture) {
  const std::vector<std::pair<const char*, std::string>> cases = {
      {"made from an older picture", positions_cache_bytes(path_of(8, 2, {{Point(0, 0), red_pixel}}),
                                                           picture_fingerprint(*picture(8, 2, {{Point(0, 0), red_pixel}})))},
      {"cut short", int32s({0, 8, 2, 5, 1})},
      {"a huge count", int32s({0, 8, 2, 0x40000000})},
  };
  for (const auto& [what, bytes] : cases) {
    test_support::write_file(customers_file(), bytes);
    const session_test::LogTail log;
    EXPECT_EQ(load_customers(), scanned) << what;
    EXPECT_NE(log.text().find("passed over"), std::string::npos) << what;
    EXPECT_EQ(test_support::read_file(customers_file()),
              positions_cache_bytes(path_of(8, 2, {{Point(6, 0), red_pixel}, {Point(2, 1), green_pixel}}),
                                    picture_fingerprint(*customers)))
        << what;
  }
}

// A picture stored as a file is known by the file's bytes: a sound cache is
// read without decoding the picture, and changed bytes make it stale.
TEST_F(PositionsLevelStart, APictureFileIsKnownByItsBytesAndNotDecodedOnACacheHit) {
  // The content is no real image and need not be: only its bytes are fingerprinted, while the
  // pixels come from the application's pictures.
  test_support::write_file(folder.path() + "/data/positions/customers.png", "first bytes");
  const PositionsPath cached = path_of(8, 2, {{Point(1, 1), red_pixel}});
  test_support::write_file(customers_file(), positions_cache_bytes(cached, picture_files_fingerprint({"first bytes"})));
  EXPECT_EQ(load_customers(), points_of(cached));
  // Must be asked before the second start below, which has to load the picture to scan it.
  EXPECT_FALSE(Loader::instance()->is_loaded("customer-path")) << "the picture was decoded";

  test_support::write_file(folder.path() + "/data/positions/customers.png", "other bytes");
  EXPECT_EQ(load_customers(), scanned);
  EXPECT_EQ(test_support::read_file(customers_file()),
            positions_cache_bytes(path_of(8, 2, {{Point(6, 0), red_pixel}, {Point(2, 1), green_pixel}}),
                                  picture_files_fingerprint({"other bytes"})));
}

TEST_F(PositionsLevelStart, AFileThatCannotBeWrittenIsLoggedAndTheLevelGoesOn) {
  // A plain file where the cache folder should be: nothing can be made in it.
  test_support::write_file(cache.path() + "/blocked", "");
  const session_test::LogTail log;
  // The folder path runs through a plain file, so creating the cache fails, yet the scanned points
  // still reach the map.
  EXPECT_EQ(load_customers(cache.path() + "/blocked"), scanned);
  EXPECT_NE(log.text().find("Cannot write positions file"), std::string::npos);

  // Without a cache folder nothing is written at all.
  EXPECT_EQ(load_customers(""), scanned);
}

TEST_F(PositionsLevelStart, ANameLeavingTheCacheFolderIsNotWritten) {
  LevelMaps maps(1024, 768, cache.path() + "/inner");
  PositionsMap map;
  const session_test::LogTail log;
  // Loads a single map by its full group name into a map outside the level's three. The refusal
  // concerns only the file: the picture is still scanned and the points arrive.
  maps.load_positions_map("root/game/escaping", map);
  EXPECT_EQ(points_of(map.path()), scanned);
  EXPECT_NE(log.text().find("refused"), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(cache.path() + "/outside.pmap"));
}

TEST_F(PositionsLevelStart, APictureThatNoResourceGivesRaisesCannotLoadImage) {
  app.resourceManager->ParseResourcesFile(folder.path() + "/resources.xml");
  // From here the id is still in the resource list but the application gives null for it. The
  // second check below covers the other way to fail, an id that no list names.
  app.pictures.erase("data/positions/shark");
  LevelMaps maps(1024, 768, cache.path());
  EXPECT_EQ(session_test::failure_of(
                [&] { maps.load_positions_map("root/game/shark-positions-map", maps.shark_positions_map()); }),
            "Cannot load imageshark-path");
  EXPECT_EQ(session_test::failure_of([] { Loader::instance()->image_or_load("no-such-id"); }),
            "Cannot load imageno-such-id");
}

TEST_F(PositionsLevelStart, ThePublishedPictureIsUsedAndAnOnDemandLoadIsPublished) {
  const auto loaded = Loader::instance()->image_or_load("customer-path");
  ASSERT_NE(loaded, nullptr);
  EXPECT_TRUE(Loader::instance()->is_loaded("customer-path"));
  // The application would give a new copy on a second load, so the same pointer shows that the
  // first one was published and reused.
  EXPECT_EQ(Loader::instance()->image_or_load("customer-path"), loaded);
  EXPECT_EQ(picture_fingerprint(*loaded), picture_fingerprint(*customers));
}

TEST_F(PositionsLevelStart, TheStaticObstaclesMapTakesTheConfiguredCellSize) {
  const loader_test::ThreadsSetting threads(false);
  session_test::configure("game/@obstacle_cell_size", 16);
  app.pictures["data/obstacles.png"] = picture(160, 96, {});
  Loader::instance()->load_image("data/obstacles.png", "obstacles");
  // The loader gets an update between the request and its use, so the picture is in place under
  // the id "obstacles", which the skin names, when the map is created.
  Loader::instance()->update(0.0f);
  LevelMaps maps(160, 96, cache.path());
  maps.create_static_obstacles_map();
  EXPECT_EQ(maps.obstacles_map().cell_width(), 16);
  EXPECT_EQ(maps.obstacles_map().cell_height(), 16);
  // 160 / 16 gives 10 columns and 96 / 16 gives 6 rows.
  EXPECT_EQ(maps.obstacles_map().width(), 10);
  EXPECT_EQ(maps.obstacles_map().height(), 6);
}

}  // namespace
