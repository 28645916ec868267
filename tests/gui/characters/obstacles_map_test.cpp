// The obstacle grid: building it from pictures, the named obstacle pictures,
// the coordinate conversions, the wave path search and its helpers.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/KiteAppBase.hpp"
#include "engine/MemoryImage.hpp"
#include "engine/engine_test_support.hpp"
#include "gui/characters/ObstaclesMap.hpp"
#include "gui/characters/loader_fixture.hpp"
#include "session/sample_session.hpp"

namespace {

using corva::tidewell::gui::direction_between_cells;
using corva::tidewell::gui::find_wave_path;
using corva::tidewell::gui::nearest_free_cell;
using corva::tidewell::gui::ObstaclesMap;
using corva::tidewell::gui::SubjectAnimationDirectionId;
using Cell = ObstaclesMap::Cell;
using Path = std::vector<Cell>;

// Pixels are 0xAARRGGBB. Black stands for a free cell and red for a blocked one, since the grid
// looks at the colour part alone.
constexpr std::uint32_t black = 0xFF000000;
constexpr std::uint32_t red = 0xFFFF0000;

// The default fill is black, so a plain picture gives a grid without obstacles.
std::shared_ptr<Kite::MemoryImage> picture(int width, int height, std::uint32_t fill = black) {
  auto image = std::make_shared<Kite::MemoryImage>();
  image->Create(width, height);
  std::fill_n(image->GetBits(), width * height, fill);
  return image;
}

// Pixels are stored row by row, so (x, y) is at y * width + x. Nothing checks the bounds; the
// caller must stay inside the picture.
void set_pixel(Kite::MemoryImage& image, int x, int y, std::uint32_t value) {
  image.GetBits()[y * image.GetWidth() + x] = value;
}

// One character per one-pixel cell: '#' blocked, anything else free.
std::shared_ptr<Kite::MemoryImage> picture_of(const std::vector<std::string>& rows) {
  // The first row sets the width, so there must be at least one row and no later row may be
  // longer. A shorter row leaves its missing cells free.
  auto image = picture(static_cast<int>(rows[0].size()), static_cast<int>(rows.size()));
  for (std::size_t y = 0; y < rows.size(); ++y) {
    for (std::size_t x = 0; x < rows[y].size(); ++x) {
      if (rows[y][x] == '#') set_pixel(*image, static_cast<int>(x), static_cast<int>(y), red);
    }
  }
  return image;
}

// A map with one-pixel cells whose picture fills the screen (origin 0).
std::unique_ptr<ObstaclesMap> map_of(const std::vector<std::string>& rows) {
  // The screen gets the picture's own size because the picture is centred on the screen: any other
  // size would move the origin, and pixel and cell coordinates would no longer agree.
  auto map = std::make_unique<ObstaclesMap>(static_cast<int>(rows[0].size()), static_cast<int>(rows.size()));
  map->create(picture_of(rows), 1, 1);
  return map;
}

// Reads the grid back in the notation picture_of takes, so a test can compare whole grids and a
// failure prints them legibly.
std::vector<std::string> rows_of(const ObstaclesMap& map) {
  std::vector<std::string> rows(map.height(), std::string(map.width(), '.'));
  for (int y = 0; y < map.height(); ++y) {
    for (int x = 0; x < map.width(); ++x) {
      if (!map.is_passable(x, y)) rows[y][x] = '#';
    }
  }
  return rows;
}

// Writes a path as "(0,0)(1,1)", which keeps the expected paths in the tables short. An empty path
// becomes an empty string.
std::string text_of(const Path& path) {
  std::string text;
  for (const Cell& cell : path) {
    text += '(';
    text += std::to_string(cell.x);
    text += ',';
    text += std::to_string(cell.y);
    text += ')';
  }
  return text;
}

// ---- Building the grid ---------------------------------------------------

TEST(ObstaclesMapCreate, WholeCellsOnlyAndTheScreenCentresThePicture) {
  ObstaclesMap map(85, 78);
  // 105 / 10 and 98 / 10 leave 10 by 9 whole cells, and the 5 and 8 pixels left over are dropped.
  // The origin is half of what the picture exceeds the screen by: (105 - 85) / 2 = 10 and (98 -
  // 78) / 2 = 10.
  map.create(picture(105, 98), 10, 10);
  EXPECT_EQ(map.width(), 10);
  EXPECT_EQ(map.height(), 9);
  EXPECT_EQ(map.cell_width(), 10);
  EXPECT_EQ(map.cell_height(), 10);
  // Origin (10, 10): the screen's top-left pixel lies in cell (1, 1).
  EXPECT_EQ(map.cell_by_pixel(Cell{0, 0}), (Cell{1, 1}));
  const corva::math::Rectangle2<int> rect = map.cell_rect({1, 1});
  EXPECT_EQ(rect, (corva::math::Rectangle2<int>{0, 0, 10, 10}));
  // Cell rectangles are in screen pixels: column 2 starts at picture pixel 20, less the origin of
  // 10.
  EXPECT_EQ(map.cell_rectf({2, 1}).left, 10.0f);
}

TEST(ObstaclesMapCreate, OnlyTheColourOfEachBlocksTopLeftPixelCounts) {
  struct Case {
    std::uint32_t sample;
    bool passable;
  };
  const Case cases[] = {
      {0x00000000, true},   // black, transparent
      {0x80000000, true},   // black, half transparent
      {0xFF000000, true},   // black, opaque
      {0xFF010000, false},  // dark red
      {0x00000100, false},  // transparent dark green
      {0x00000001, false},  // transparent dark blue
  };
  for (const Case& c : cases) {
    // The picture holds two blocks of 10 by 10 pixels, both red except for their first pixel. If
    // any other pixel were looked at, every cell would come out blocked, including the second one,
    // which must stay free.
    auto image = picture(20, 10, red);
    set_pixel(*image, 0, 0, c.sample);  // the rest of the first block is red
    set_pixel(*image, 10, 0, black);
    ObstaclesMap map(20, 10);
    map.create(image, 10, 10);
    EXPECT_EQ(map.is_passable(0, 0), c.passable) << std::hex << c.sample;
    EXPECT_TRUE(map.is_passable(1, 0));
  }
}

TEST(ObstaclesMapCreate, CreatingAgainStartsFromScratch) {
  ObstaclesMap map(4, 1);
  // The first grid blocks cells 0 and 1 from its picture and cell 3 by hand. The second is one
  // cell narrower, so neither old obstacles nor the old width may survive.
  map.create(picture_of({"##.."}), 1, 1);
  map.set_blocked(3, 0);
  map.create(picture_of({"..#"}), 1, 1);
  EXPECT_EQ(rows_of(map), (std::vector<std::string>{"..#"}));
}

TEST(ObstaclesMapCreate, RefusedPicturesAndCellSizesLeaveTheMapAsItWas) {
  struct Case {
    const char* name;
    std::shared_ptr<Kite::MemoryImage> image;
    int cell_width;
    int cell_height;
    std::string message;
  };
  // The fourth case breaks the limit on a side although it is one pixel high; the fifth asks for
  // 4096 * 2048 = 8388608 cells of one pixel, so the total is limited as well.
  const Case cases[] = {
      {"no picture", nullptr, 1, 1, "Attempt to load non-existent obstacles map"},
      {"zero cell width", picture(4, 4), 0, 1, "Invalid obstacle cell size 0 x 1"},
      {"negative cell height", picture(4, 4), 1, -10, "Invalid obstacle cell size 1 x -10"},
      {"too wide", picture(ObstaclesMap::max_picture_side + 1, 1), 10, 10, "Obstacles map picture too large"},
      {"too many cells", picture(4096, 2048), 1, 1, "Obstacles map picture too large"},
  };
  for (const Case& c : cases) {
    // Each case starts from a fresh, valid map with one obstacle, so a refusal that had already
    // changed the grid or the cell size would show.
    ObstaclesMap map(3, 1);
    map.create(picture_of({"#.."}), 1, 1);
    const std::string failure = session_test::failure_of([&] { map.create(c.image, c.cell_width, c.cell_height); });
    // The start of the message is enough, as it may go on with details.
    EXPECT_EQ(failure.substr(0, c.message.size()), c.message) << c.name;
    EXPECT_EQ(rows_of(map), (std::vector<std::string>{"#.."})) << c.name;
    EXPECT_EQ(map.cell_width(), 1) << c.name;
  }
}

TEST(ObstaclesMapCreate, CellQueriesOutsideTheGridAreSafe) {
  // Before create there is no grid: a cell query and a nearest cell search give (-1, -1) and a
  // path search gives an empty path.
  ObstaclesMap map(2, 2);
  EXPECT_EQ(map.cell_by_pixel(Cell{5, 5}), (Cell{-1, -1}));  // not created yet
  EXPECT_EQ(nearest_free_cell(map, {0, 0}), (Cell{-1, -1}));
  EXPECT_TRUE(find_wave_path(map, {0, 0}, {0, 0}).empty());

  map.create(picture(2, 2), 1, 1);
  // Cells outside count as blocked, and blocking one has no effect. breadth_first_distance below
  // relies on the first of these for its own bounds.
  for (const Cell& outside : {Cell{-1, 0}, Cell{0, -1}, Cell{2, 0}, Cell{0, 2}, Cell{-100000, 100000}}) {
    EXPECT_FALSE(map.is_passable(outside.x, outside.y));
    map.set_blocked(outside.x, outside.y);
  }
  EXPECT_EQ(rows_of(map), (std::vector<std::string>{"..", ".."}));
}

TEST(ObstaclesMapCreate, PixelsToCellsTruncateTowardZero) {
  ObstaclesMap map(100, 100);
  // Picture and screen have the same size, so the origin is 0 and the cell is the pixel divided by
  // 10 without its fraction: -5 gives 0 and -15 gives -1. Pixels from -9 to -1 therefore fall into
  // column 0, though they lie outside the picture.
  map.create(picture(100, 100), 10, 10);
  EXPECT_EQ(map.cell_by_pixel(Cell{-5, 0}), (Cell{0, 0}));
  EXPECT_EQ(map.cell_by_pixel(Cell{-15, 19}), (Cell{-1, 1}));
  EXPECT_EQ(map.cell_by_pixel(corva::math::Point2<float>{19.9f, -0.5f}), (Cell{1, 0}));
  EXPECT_EQ(map.cell_by_pixel(corva::math::Point2<float>{-9.9f, 20.0f}), (Cell{0, 2}));
  // Nothing undefined for pixels no picture reaches.
  EXPECT_LT(map.cell_by_pixel(corva::math::Point2<float>{-1.0e30f, 0.0f}).x, 0);
  // The largest int gives column 214748364, far beyond the grid, so a later bounds test rejects
  // it. Converting a float such as -1.0e30 directly to int would be undefined in C++, so that case
  // has to be limited before the conversion.
  EXPECT_GT(map.cell_by_pixel(Cell{2147483647, 0}).x, map.width());
}

// ---- Obstacles -----------------------------------------------------------

TEST(ObstaclesMapAddObstacle, AnObstacleMustFitInsideTheGrid) {
  ObstaclesMap map(100, 50);
  map.create(picture(100, 50), 10, 10);
  // Covers 3 by 3 cells of a 10 by 5 grid. At x = 80 it would end at 110 of 100 pixels, and at y =
  // 30 it would end at 60 of 50.
  auto square = picture(30, 30, red);
  EXPECT_EQ(session_test::failure_of([&] { map.add_obstacle(square.get(), {80, 0}); }),
            "Attempt to add obstacle beyond the map");
  EXPECT_EQ(session_test::failure_of([&] { map.add_obstacle(square.get(), {0, 30}); }),
            "Attempt to add obstacle beyond the map");
  EXPECT_EQ(session_test::failure_of([&] { map.add_obstacle(square.get(), {-10, 0}); }),
            "Attempt to add obstacle beyond the map");
  EXPECT_EQ(session_test::failure_of([&] { map.add_obstacle(nullptr, {0, 0}); }), "Invalid obstacle_image");
  // The refusals leave the grid untouched: the fit is settled before a single cell is blocked, so
  // no part of an obstacle remains.
  EXPECT_EQ(rows_of(map), (std::vector<std::string>(5, "..........")));

  // The furthest position that still fits: columns 7 to 9 and rows 2 to 4, ending exactly on the
  // edge.
  map.add_obstacle(square.get(), {70, 20});
  EXPECT_EQ(rows_of(map), (std::vector<std::string>{"..........", "..........", ".......###", ".......###",
                                                     ".......###"}));
}

TEST(ObstaclesMapAddObstacle, ObstaclesAccumulate) {
  auto map = map_of({"#...", "...."});
  // Adding can block cells but not free them, so the result does not depend on the order in which
  // obstacles are added.
  auto dot = picture(1, 1, 0x00FFFFFF);  // transparent white still blocks
  map->add_obstacle(dot.get(), {2, 1});
  map->add_obstacle(picture(1, 1, black).get(), {0, 0});  // black never frees a cell
  EXPECT_EQ(rows_of(*map), (std::vector<std::string>{"#...", "..#."}));
}

// An application whose pictures are the ones the test registers by file name.
class ObstaclePictureApp : public Kite::KiteAppBase {
 public:
  // Hands out a new copy per call, because the caller takes the returned picture while the
  // registered one stays with the test. An unregistered name gives null, like a file that cannot
  // be loaded.
  Kite::MemoryImage* GetImage(const std::string& file_name, bool) override {
    const auto found = pictures.find(file_name);
    return found == pictures.end() ? nullptr : new Kite::MemoryImage(*found->second);
  }
  std::map<std::string, std::shared_ptr<Kite::MemoryImage>> pictures;
};

// The map has 10 by 4 cells of 10 pixels. It is declared last and created in the constructor body,
// when the application, folders and skins that named pictures need are in place.
class NamedObstacles : public ::testing::Test {
 protected:
  NamedObstacles() : skins(folder.path(), "") { map.create(picture(100, 40), 10, 10); }

  engine_test::ScopedPakInterface paks;
  engine_test::CurrentFolder folder;
  ObstaclePictureApp app;
  loader_test::DataFolders data_folders;
  loader_test::Skins skins;
  ObstaclesMap map{100, 40};
};

TEST_F(NamedObstacles, PlacedHalfACellOn) {
  app.pictures["x"] = picture(10, 10, red);
  map.add_named_obstacle("x", false, {14, 4});  // 19, 9: cell (1, 0)
  // This is the case that proves the shift: without the added 5 pixels (55, 15) would fall into
  // cell (5, 1), while (14, 4) gives cell (1, 0) either way.
  map.add_named_obstacle("x", false, {55, 15});  // 60, 20: cell (6, 2)
  EXPECT_EQ(rows_of(map), (std::vector<std::string>{".#........", "..........", "......#...", ".........."}));
}

TEST_F(NamedObstacles, MirroringKeepsTransparentColouredPixelsBlocking) {
  // Transparent red on the left, opaque black on the right; a 3 by 1 cell picture.
  auto image = picture(30, 10, 0x00FF0000);
  for (int y = 0; y < 10; ++y) {
    for (int x = 20; x < 30; ++x) set_pixel(*image, x, y, black);
  }
  app.pictures["left"] = image;
  map.add_named_obstacle("left", false, {0, 0});
  // Mirrored, the cells red, red, black become black, red, red. The position (0, 20) becomes (5,
  // 25), which is column 0 of row 2. Mirroring that lost the colour of fully transparent pixels
  // would turn the two red cells black and free them.
  map.add_named_obstacle("left", true, {0, 20});
  EXPECT_EQ(rows_of(map), (std::vector<std::string>{"##........", "..........", ".##.......", ".........."}));
}

TEST_F(NamedObstacles, AMissingPictureBlocksNothingAndIsRemembered) {
  map.add_named_obstacle("missing", true, {0, 0});
  EXPECT_EQ(map.obstacle_image("missing"), nullptr);
  // The picture becomes available after the first request failed. The grid stays free, so the
  // failure is kept by name, whether mirrored or not, and the application is not asked again.
  app.pictures["missing"] = picture(10, 10, red);
  map.add_named_obstacle("missing", false, {0, 0});
  EXPECT_EQ(rows_of(map), (std::vector<std::string>(4, "..........")));
}

TEST_F(NamedObstacles, AnObstacleBeyondTheMapRaises) {
  app.pictures["x"] = picture(20, 10, red);
  // 85 + 5 = 90 is column 9, the last one, and the picture is two cells wide, so its second cell
  // would be column 10.
  EXPECT_EQ(session_test::failure_of([&] { map.add_named_obstacle("x", false, {85, 0}); }),
            "Attempt to add obstacle beyond the map");
}

TEST(ObstacleCellSize, ValuesBelowOneFallBackToTheDefault) {
  // The configuration is shared by the whole process. It is reset here and again at the end, so
  // that the last value tried, -3, does not reach other tests.
  session_test::reset_configuration();
  for (const auto& [configured, expected] : {std::pair{16, 16}, std::pair{1, 1}, std::pair{0, 10}, std::pair{-3, 10}}) {
    session_test::configure("game/@obstacle_cell_size", configured);
    EXPECT_EQ(corva::tidewell::gui::configured_obstacle_cell_size(), expected) << configured;
  }
  session_test::reset_configuration();
}

// ---- Searches --------------------------------------------------------------

TEST(WavePath, Cases) {
  struct Case {
    const char* name;
    std::vector<std::string> rows;
    Cell start;
    Cell target;
    std::string path;
  };
  // Around the wall the waves number (0,0) 1, (0,1) 2, (1,2) 3, (2,1) 4 and (2,0) 5, which gives
  // the five cells. A blocked start is allowed, since a figure may stand on one, but a blocked
  // target is not reached. A path from a cell to itself needs at least one free neighbour: walled
  // in, the search ends before it looks at the target.
  const Case cases[] = {
      {"diagonal", {"...", "...", "..."}, {0, 0}, {2, 2}, "(0,0)(1,1)(2,2)"},
      {"straight", {"...", "...", "..."}, {0, 0}, {2, 0}, "(0,0)(1,0)(2,0)"},
      {"to itself", {"...", "...", "..."}, {1, 1}, {1, 1}, "(1,1)"},
      {"to itself, walled in", {"###", "#.#", "###"}, {1, 1}, {1, 1}, ""},
      {"to itself in a corner of the grid", {".#", "##"}, {0, 0}, {0, 0}, ""},
      {"blocked target beside free cells", {"...", ".#.", "..."}, {0, 0}, {1, 1}, ""},
      {"unreachable target", {"..#..", "..#..", "..#.."}, {0, 0}, {4, 2}, ""},
      {"corner cut between blocked cells", {".#", "#."}, {0, 0}, {1, 1}, "(0,0)(1,1)"},
      {"start on a blocked cell", {"#..", "..."}, {0, 0}, {2, 0}, "(0,0)(1,0)(2,0)"},
      {"around a wall", {".#.", ".#.", "..."}, {0, 0}, {2, 0}, "(0,0)(0,1)(1,2)(2,1)(2,0)"},
      {"start left of the grid", {"...", "..."}, {-1, 0}, {1, 0}, ""},
      {"start above the grid", {"...", "..."}, {0, -1}, {1, 0}, ""},
      {"start right of the grid", {"...", "..."}, {3, 0}, {1, 0}, ""},
      {"start below the grid", {"...", "..."}, {0, 2}, {1, 0}, ""},
      {"target left of the grid", {"...", "..."}, {1, 0}, {-1, 0}, ""},
      {"target below the grid", {"...", "..."}, {1, 0}, {1, 2}, ""},
  };
  for (const Case& c : cases) {
    const auto map = map_of(c.rows);
    EXPECT_EQ(text_of(find_wave_path(*map, c.start, c.target)), c.path) << c.name;
  }
}

// The search as a wave of front lists, cell by cell as written down, with
// bounds tests everywhere: what the grid's own search must agree with.
Path reference_wave_path(const ObstaclesMap& map, Cell start, Cell target) {
  // The order of the steps is part of the result. It decides which of several equally short paths
  // is returned, with straight steps before diagonal ones, so the grid's search must use the same
  // order to agree.
  const Cell steps[] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}, {-1, -1}, {-1, 1}, {1, 1}, {1, -1}};
  const int columns = map.width();
  const int rows = map.height();
  const auto inside = [&](Cell c) { return c.x >= 0 && c.y >= 0 && c.x < columns && c.y < rows; };
  if (!inside(start) || !inside(target)) return {};
  // Indexed by column, then row. 0 means not reached, the start has 1, and every other cell has
  // the number of the wave that reached it first.
  std::vector<std::vector<int>> number(columns, std::vector<int>(rows, 0));
  number[start.x][start.y] = 1;
  std::vector<Cell> front{start};
  int wave = 1;
  for (;;) {
    // The front is copied because it is cleared and filled with the next wave while this one is
    // being walked.
    const std::vector<Cell> current = front;
    ++wave;
    front.clear();
    for (const Cell& cell : current) {
      for (const Cell& step : steps) {
        const Cell next{cell.x + step.x, cell.y + step.y};
        if (inside(next) && map.is_passable(next.x, next.y) && number[next.x][next.y] == 0) {
          number[next.x][next.y] = wave;
          front.push_back(next);
        }
      }
    }
    // The test for an empty front must come before the one for the target. With start and target
    // equal, the target already has number 1, and this order is what makes a walled-in start
    // return an empty path instead of one cell.
    if (front.empty()) return {};
    if (number[target.x][target.y] != 0) break;
  }
  // Walks back from the target, one number lower at each step. A cell numbered k + 1 was entered
  // from a neighbour numbered k, and every step has its opposite in the list, so such a neighbour
  // is found. Cells are inserted in front, which puts the start first.
  int k = number[target.x][target.y];
  Path path{target};
  Cell cell = target;
  while (k > 1) {
    --k;
    for (const Cell& step : steps) {
      const Cell next{cell.x + step.x, cell.y + step.y};
      if (inside(next) && number[next.x][next.y] == k) {
        cell = next;
        path.insert(path.begin(), cell);
        break;
      }
    }
  }
  return path;
}

// Moves from start in king's steps onto free cells; -1 when target is not reached.
int breadth_first_distance(const ObstaclesMap& map, Cell start, Cell target) {
  const int columns = map.width();
  // Row by row, unlike the reference search, with -1 for cells not reached yet. It doubles as the
  // visited mark.
  std::vector<int> distance(static_cast<std::size_t>(columns) * map.height(), -1);
  std::vector<Cell> queue{start};
  distance[start.y * columns + start.x] = 0;
  for (std::size_t head = 0; head < queue.size(); ++head) {
    // A copy, not a reference, because push_back below may move the queue's storage.
    const Cell cell = queue[head];
    if (cell == target) return distance[cell.y * columns + cell.x];
    for (int dy = -1; dy <= 1; ++dy) {
      for (int dx = -1; dx <= 1; ++dx) {
        const Cell next{cell.x + dx, cell.y + dy};
        // The passability test has to come first: it is false outside the grid, so the index after
        // it stays in range. The step (0, 0) needs no special case, since the current cell already
        // has a distance.
        if (!map.is_passable(next.x, next.y) || distance[next.y * columns + next.x] >= 0) continue;
        distance[next.y * columns + next.x] = distance[cell.y * columns + cell.x] + 1;
        queue.push_back(next);
      }
    }
  }
  return -1;
}

TEST(WavePath, RandomGridsGiveShortestKingPathsOverFreeCells) {
  // A fixed seed makes every run try the same grids. They have 1 to 24 columns, 1 to 18 rows and a
  // chance of 0 to 59 percent for each cell to be blocked, so single rows and cells occur as well
  // as open and crowded grids.
  std::mt19937 random(1);
  int found = 0;
  for (int round = 0; round < 1000; ++round) {
    const int columns = 1 + static_cast<int>(random() % 24);
    const int rows = 1 + static_cast<int>(random() % 18);
    const unsigned density = random() % 60;
    std::vector<std::string> picture_rows(rows, std::string(columns, '.'));
    for (std::string& row : picture_rows) {
      for (char& cell : row) cell = random() % 100 < density ? '#' : '.';
    }
    const auto map = map_of(picture_rows);
    const Cell start{static_cast<int>(random() % columns), static_cast<int>(random() % rows)};
    const Cell target{static_cast<int>(random() % columns), static_cast<int>(random() % rows)};
    const Path path = find_wave_path(*map, start, target);
    SCOPED_TRACE("round " + std::to_string(round));
    ASSERT_EQ(text_of(path), text_of(reference_wave_path(*map, start, target)));
    // With start and target equal the two measures may differ: a walled-in start has distance 0
    // but an empty path.
    if (start == target || !map->is_passable(target.x, target.y)) continue;
    const int distance = breadth_first_distance(*map, start, target);
    // A path of n cells makes n - 1 moves. An empty path gives -1, which is also the distance of a
    // target that is not reached, so this line checks both outcomes.
    ASSERT_EQ(static_cast<int>(path.size()) - 1, distance);
    if (path.empty()) continue;
    ++found;
    ASSERT_EQ(path.front(), start);
    ASSERT_EQ(path.back(), target);
    // Starts at the second cell, because the start itself may be blocked. Each move goes at most
    // one cell in either direction and does not stand still.
    for (std::size_t i = 1; i < path.size(); ++i) {
      ASSERT_LE(std::max(std::abs(path[i].x - path[i - 1].x), std::abs(path[i].y - path[i - 1].y)), 1);
      ASSERT_NE(path[i], path[i - 1]);
      ASSERT_TRUE(map->is_passable(path[i].x, path[i].y));
    }
  }
  // Guards the test itself: if most rounds ended without a path, the checks above would hardly
  // run.
  EXPECT_GT(found, 300);  // the grids are not all walls
}

TEST(WavePath, RepeatedSearchesOnMapsOfChangingSizeAgree) {
  // The searches reuse their numbering between calls.
  const auto small = map_of({"...", ".#.", "..."});
  const auto large = map_of({".....", ".###.", "....."});
  // Each round changes between grids of 3 by 3 and 5 by 3 cells and ends with a search that fails,
  // as (2, 1) is blocked in the large one. Numbers left over from another size or from a failed
  // search would change the next path.
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(text_of(find_wave_path(*small, {0, 1}, {2, 1})), "(0,1)(1,0)(2,1)");
    EXPECT_EQ(text_of(find_wave_path(*large, {0, 1}, {4, 1})), "(0,1)(1,0)(2,0)(3,0)(4,1)");
    EXPECT_TRUE(find_wave_path(*large, {0, 0}, {2, 1}).empty());
  }
}

TEST(NearestFreeCell, Cases) {
  struct Case {
    const char* name;
    std::vector<std::string> rows;
    Cell cell;
    Cell expected;
  };
  // The search spreads through blocked cells, which is how (0, 1) finds (3, 0) at the other end.
  // Equal distances go by step order, right first and below before above. Outside the grid the
  // results match a start from the closest edge cell: (-5, 1) acts like (0, 1) and finds (1, 1),
  // and (0, 9) acts like (0, 1) and finds (0, 0).
  const Case cases[] = {
      {"passable itself", {"..."}, {1, 0}, {1, 0}},
      {"right-hand neighbour first", {".#."}, {1, 0}, {2, 0}},
      {"through blocked cells", {"###.", "####"}, {0, 1}, {3, 0}},
      {"below before above", {"...", "###", "..."}, {1, 1}, {1, 2}},
      {"no passable cell", {"##", "##"}, {0, 0}, {-1, -1}},
      {"left of the grid", {"#..", "#.."}, {-5, 1}, {1, 1}},
      {"below the grid", {"...", "##."}, {0, 9}, {0, 0}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(nearest_free_cell(*map_of(c.rows), c.cell), c.expected) << c.name;
  }
}

TEST(DirectionBetweenCells, Table) {
  using enum SubjectAnimationDirectionId;
  struct Case {
    Cell to;
    SubjectAnimationDirectionId direction;
  };
  const Cell from{5, 5};
  // Rows grow downwards, so a larger y means down. The signs of the two differences decide, not
  // the angle: (9, 4) is four columns right and one row up, and still counts as up and right.
  // Equal cells have no direction and give up.
  const Case cases[] = {
      {{5, 5}, direction_up},         {{5, 9}, direction_down},       {{5, 1}, direction_up},
      {{9, 5}, direction_right},      {{1, 5}, direction_left},       {{6, 6}, direction_down_right},
      {{4, 9}, direction_down_left},  {{9, 4}, direction_up_right},   {{4, 4}, direction_up_left},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(direction_between_cells(from, c.to), c.direction) << c.to.x << "," << c.to.y;
  }
}

}  // namespace
