// The obstacle pictures the walkers find their way around: each beach's
// static picture (the sea, the rocks, what lies on the sand) and one picture
// per building, decor and sprite, black where a walker may step and coloured
// where it may not. The game samples one pixel per cell of 10 pixels, so
// every shape here covers whole cells and every picture is a whole number of
// cells wide and high, opaque everywhere.
//
// An object's obstacle picture is as large as the box of the object's
// animation and is placed on that box: the object's position is the middle
// of the box's bottom edge, where the object stands on the sand. Only the
// part the object stands on is coloured, so that the places where customers
// and the seller wait beside it (all below that edge) stay free.
#include <string>
#include <vector>

#include "Canvas.hpp"
#include "ContentFolder.hpp"
#include "Writers.hpp"
#include "generators.hpp"

namespace contentgen {

namespace {

constexpr int cell = 10;
// What the game reads as free ground: a format value, not a colour of the
// palette.
constexpr Rgba free_ground = rgb(0, 0, 0);
constexpr int level_width = 1024;
constexpr int level_height = 768;

// A rectangle of whole cells, in cells.
struct Block {
  int x;
  int y;
  int width;
  int height;
};

struct ObstaclePicture {
  std::string path;  // under the data folder, without extension
  int width;         // in cells
  int height;
  std::vector<Block> blocks;
};

void fill_blocks(Canvas& canvas, const std::vector<Block>& blocks, const Rgba& colour) {
  for (const Block& block : blocks) {
    canvas.fill_rounded(block.x * cell, block.y * cell, block.width * cell, block.height * cell, 0, colour);
  }
}

void write_obstacle_picture(const ContentFolder& folder, const ObstaclePicture& picture, const Rgba& colour) {
  Canvas canvas(picture.width * cell, picture.height * cell);
  canvas.fill_all(free_ground);
  fill_blocks(canvas, picture.blocks, colour);
  write_picture(folder, "data/" + picture.path + ".png", canvas);
}

// The base an object stands on: the bottom rows of its box, inset from both
// sides.
Block base(int width, int height, int depth, int inset) { return {inset, height - depth, width - 2 * inset, depth}; }

// Posts, trunks and legs: squares of two cells along the bottom edge.
std::vector<Block> posts(int height, std::initializer_list<int> columns) {
  std::vector<Block> blocks;
  for (const int column : columns) blocks.push_back({column, height - 2, 2, 2});
  return blocks;
}

ObstaclePicture building(const std::string& id, int width, int height, int depth, int inset) {
  return {"buildings/" + id + "-obstacle", width, height, {base(width, height, depth, inset)}};
}

std::vector<ObstaclePicture> buildings() {
  return {
      building("changing-booth", 8, 12, 4, 1),
      building("changing-cabana", 10, 13, 5, 1),
      // Customers lie on the mat itself.
      {"buildings/towel-mat-obstacle", 8, 3, {}},
      building("deck-chair", 8, 6, 3, 1),
      building("sun-bed-canopy", 10, 12, 3, 1),
      // The water sports huts stand on the shore line, the rides start just
      // above them: only their front is solid.
      building("float-shack", 10, 11, 2, 1),
      building("dive-hut", 10, 12, 2, 1),
      building("board-rack", 10, 9, 2, 1),
      building("watersport-dock", 12, 10, 2, 1),
      building("shell-stand", 10, 10, 4, 1),
      building("curio-kiosk", 10, 11, 4, 1),
      building("sand-pit", 12, 8, 4, 1),
      building("climbing-frame", 12, 12, 4, 1),
      building("water-cart", 10, 10, 4, 1),
      building("snack-hut", 10, 12, 4, 1),
      building("lagoon-bar", 10, 12, 4, 1),
      building("slide-tower", 14, 18, 6, 1),
      building("twin-slide", 14, 18, 6, 1),
      building("toy-barrow", 8, 8, 3, 1),
      building("toy-shop", 10, 10, 4, 1),
      building("lifeguard-chair", 6, 8, 2, 1),
      building("lookout-tower", 8, 14, 3, 1),
      building("ice-maker", 6, 6, 3, 1),
      building("blender-station", 6, 6, 3, 1),
      building("robot-dock", 8, 8, 3, 1),
      building("robot-garage", 10, 10, 4, 1),
  };
}

std::vector<ObstaclePicture> decors() {
  return {
      {"decors/cove-palm-sapling-obstacle", 6, 10, posts(10, {2})},
      {"decors/cove-palm-pair-obstacle", 10, 12, posts(12, {1, 7})},
      {"decors/cove-palm-grove-obstacle", 14, 14, posts(14, {1, 6, 11})},
      {"decors/cove-flower-pots-obstacle", 8, 4, {base(8, 4, 2, 1)}},
      {"decors/cove-flower-bed-obstacle", 12, 4, {base(12, 4, 2, 1)}},
      // Walkers pass under the arch, between its feet.
      {"decors/cove-flower-arch-obstacle", 12, 10, posts(10, {0, 10})},
      {"decors/cove-sandcastle-obstacle", 6, 5, {base(6, 5, 2, 1)}},
      {"decors/cove-sand-mermaid-obstacle", 10, 5, {base(10, 5, 3, 1)}},
      {"decors/bay-lantern-posts-obstacle", 8, 10, posts(10, {0, 6})},
      {"decors/bay-paper-lanterns-obstacle", 10, 12, posts(12, {0, 8})},
      {"decors/bay-lantern-garland-obstacle", 14, 14, posts(14, {0, 6, 12})},
      // Walked on.
      {"decors/bay-plank-path-obstacle", 20, 4, {}},
      {"decors/bay-boardwalk-rails-obstacle", 22, 6, posts(6, {0, 20})},
      {"decors/bay-stone-basin-obstacle", 8, 4, {base(8, 4, 3, 1)}},
      {"decors/bay-dolphin-fountain-obstacle", 10, 8, {base(10, 8, 4, 1)}},
  };
}

// What flies, floats or shines blocks nothing; the rest stands on the sand.
std::vector<ObstaclePicture> sprites() {
  return {
      {"sprites/driftwood-cove/gull-circling-obstacle", 4, 3, {}},
      {"sprites/driftwood-cove/sailboat-obstacle", 6, 4, {}},
      {"sprites/driftwood-cove/rock-pool-obstacle", 8, 4, {base(8, 4, 3, 1)}},
      {"sprites/lantern-bay/lighthouse-obstacle", 6, 6, {base(6, 6, 3, 0)}},
      {"sprites/lantern-bay/lighthouse-beam-obstacle", 4, 4, {}},
      {"sprites/lantern-bay/bell-buoy-obstacle", 2, 3, {}},
      {"sprites/lantern-bay/pelican-obstacle", 4, 4, posts(4, {1})},
      {"sprites/lantern-bay/harbour-lanterns-obstacle", 6, 8, posts(8, {2})},
  };
}

// A level picture of 1024 x 768: free sand with the open sea, rocks and
// whatever lies on the sand blocked, each at least two cells thick so that a
// diagonal step cannot cut through. The sea near the shore stays free: the
// rides cross it.
struct StaticPicture {
  std::string path;
  std::vector<Block> sea;
  std::vector<Block> rocks;
  std::vector<Block> things;
};

std::vector<StaticPicture> static_pictures() {
  const std::vector<Block> cove_sea = {{0, 0, 103, 11}};
  const std::vector<Block> cove_rocks = {{0, 11, 6, 14}, {98, 11, 5, 19}};
  const std::vector<Block> cove_things = {{38, 41, 8, 2}};  // a driftwood log
  const Block campfire = {69, 61, 4, 3};
  return {
      {"Gui/Obstacles/driftwood-cove-static", cove_sea, cove_rocks, cove_things},
      // The night search level: the same cove with a campfire burning.
      {"Gui/Obstacles/driftwood-cove-level-03-static", cove_sea, cove_rocks, {cove_things[0], campfire}},
      // The harbour wall on the left, the lighthouse rocks on the right.
      {"Gui/Obstacles/lantern-bay-static", {{0, 0, 103, 7}}, {{0, 7, 4, 31}, {97, 7, 6, 19}}, {}},
  };
}

void write_static_picture(const ContentFolder& folder, const StaticPicture& picture) {
  Canvas canvas(level_width, level_height);
  canvas.fill_all(free_ground);
  fill_blocks(canvas, picture.sea, palette::sea);
  fill_blocks(canvas, picture.rocks, palette::grey);
  fill_blocks(canvas, picture.things, palette::wood);
  write_picture(folder, "data/" + picture.path + ".png", canvas);
}

}  // namespace

void generate_obstacles(const ContentFolder& folder) {
  for (const StaticPicture& picture : static_pictures()) write_static_picture(folder, picture);
  for (const ObstaclePicture& picture : buildings()) write_obstacle_picture(folder, picture, palette::coral);
  for (const ObstaclePicture& picture : decors()) write_obstacle_picture(folder, picture, palette::palm_dark);
  for (const ObstaclePicture& picture : sprites()) write_obstacle_picture(folder, picture, palette::grey);
}

}  // namespace contentgen
