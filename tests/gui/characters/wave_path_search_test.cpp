// The wave path search on grids large enough for its waves to be taken a
// word of cells at a time and to meet from both ends: every way must be the
// one a single wave from the start gives, step for step.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/MemoryImage.hpp"
#include "gui/characters/ObstaclesMap.hpp"

namespace {

using corva::tidewell::gui::find_wave_path;
using corva::tidewell::gui::ObstaclesMap;
using Cell = ObstaclesMap::Cell;

// Blocked cells drawn one pixel a cell.
struct Layout {
  int columns;
  int rows;
  std::vector<bool> blocked;

  void block(int x, int y) { blocked[static_cast<std::size_t>(y) * columns + x] = true; }

  std::unique_ptr<ObstaclesMap> map() const {
    auto image = std::make_shared<Kite::MemoryImage>();
    image->Create(columns, rows);
    for (std::size_t i = 0; i < blocked.size(); ++i) image->GetBits()[i] = blocked[i] ? 0xFF3060A0u : 0xFF000000u;
    auto map = std::make_unique<ObstaclesMap>(columns, rows);
    map->create(image, 1, 1);
    return map;
  }
};

// One wave from the start with every cell's full distance, the way traced
// back from the target through the first neighbour one step nearer, in the
// neighbour order the grid's searches share.
std::vector<Cell> one_ended_wave_path(const ObstaclesMap& map, Cell start, Cell target) {
  static constexpr Cell steps[] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}, {-1, -1}, {-1, 1}, {1, 1}, {1, -1}};
  const int columns = map.width();
  const auto at = [columns](Cell cell) { return static_cast<std::size_t>(cell.y) * columns + cell.x; };
  std::vector<int> distance(static_cast<std::size_t>(columns) * map.height(), -1);
  std::vector<Cell> queue{start};
  distance[at(start)] = 0;
  for (std::size_t head = 0; head < queue.size() && distance[at(target)] < 0; ++head) {
    for (const Cell& step : steps) {
      const Cell next{queue[head].x + step.x, queue[head].y + step.y};
      if (!map.is_passable(next.x, next.y) || distance[at(next)] >= 0) continue;
      distance[at(next)] = distance[at(queue[head])] + 1;
      queue.push_back(next);
    }
  }
  if (distance[at(target)] < 0) return {};
  std::vector<Cell> path{target};
  while (path.back() != start) {
    const Cell cell = path.back();
    for (const Cell& step : steps) {
      const Cell next{cell.x + step.x, cell.y + step.y};
      if (next.x >= 0 && next.y >= 0 && next.x < columns && next.y < map.height() &&
          distance[at(next)] == distance[at(cell)] - 1) {
        path.push_back(next);
        break;
      }
    }
  }
  std::reverse(path.begin(), path.end());
  return path;
}

std::string text_of(const std::vector<Cell>& path) {
  std::string text;
  for (const Cell& cell : path) text += "(" + std::to_string(cell.x) + "," + std::to_string(cell.y) + ")";
  return text;
}

enum class Terrain { rocks, walls_with_gaps, rooms };

// Open sand with rocks, long walls with a few gaps, or rooms joined by doors:
// wide fronts, narrow ones, and fronts that change from one to the other.
Layout random_layout(std::mt19937& random, Terrain terrain) {
  // Rows of exactly 64 cells with their border, and of other lengths.
  static constexpr int widths[] = {62, 126, 20, 47, 101, 150};
  Layout layout{widths[random() % 6], 8 + static_cast<int>(random() % 90), {}};
  layout.blocked.assign(static_cast<std::size_t>(layout.columns) * layout.rows, false);
  const unsigned percent = random() % 40;
  for (int y = 0; y < layout.rows; ++y) {
    for (int x = 0; x < layout.columns; ++x) {
      const bool wall = terrain == Terrain::walls_with_gaps ? x % 6 == 3 && random() % 12 != 0
                        : terrain == Terrain::rooms         ? (x % 9 == 4 || y % 7 == 3) && random() % 5 != 0
                                                            : random() % 100 < percent;
      if (wall) layout.block(x, y);
    }
  }
  return layout;
}

TEST(WavePath, LargeGridsGiveTheWayOfOneWaveFromTheStart) {
  std::mt19937 random(1);
  int found = 0;
  for (int round = 0; round < 600; ++round) {
    const Layout layout = random_layout(random, static_cast<Terrain>(round % 3));
    const auto map = layout.map();
    // The start may be blocked; the target must be free for a way to exist.
    const Cell start{static_cast<int>(random() % layout.columns), static_cast<int>(random() % layout.rows)};
    const Cell target{static_cast<int>(random() % layout.columns), static_cast<int>(random() % layout.rows)};
    if (start == target || !map->is_passable(target.x, target.y)) continue;
    SCOPED_TRACE("round " + std::to_string(round));
    const std::vector<Cell> expected = one_ended_wave_path(*map, start, target);
    ASSERT_EQ(text_of(find_wave_path(*map, start, target)), text_of(expected));
    // The other way round meets from the other side.
    if (map->is_passable(start.x, start.y)) {
      ASSERT_EQ(text_of(find_wave_path(*map, target, start)), text_of(one_ended_wave_path(*map, target, start)));
    }
    if (!expected.empty()) ++found;
  }
  EXPECT_GT(found, 250);
}

TEST(WavePath, AWalledInEndEndsTheSearchWithNoWayEitherWay) {
  Layout layout{126, 60, std::vector<bool>(126 * 60, false)};
  for (int x = 100; x <= 104; ++x) {
    layout.block(x, 40);
    layout.block(x, 44);
  }
  for (int y = 40; y <= 44; ++y) {
    layout.block(100, y);
    layout.block(104, y);
  }
  const auto map = layout.map();
  EXPECT_TRUE(find_wave_path(*map, {0, 0}, {102, 42}).empty());
  EXPECT_TRUE(find_wave_path(*map, {102, 42}, {0, 0}).empty());
  EXPECT_EQ(find_wave_path(*map, {101, 41}, {103, 43}).size(), 3u);
}

}  // namespace
