// The obstacle grid's wave path search against a plain breadth-first search
// with the same neighbour order (bounds tested at every step, its numbering
// and queue allocated per search, the path traced back through parents), on
// grids of a beach at the usual cell size (102 x 76) and at a fine one
// (410 x 307): open sand, a maze of one-cell corridors, and a target walled
// in, so that the whole reachable grid is searched for nothing. Building the
// grid from a 2048 x 1536 picture is measured against a plain loop sampling
// each cell's top-left pixel. Sixty walkers given a new target each in one
// frame are measured against the plain search finding the same sixty ways
// (the aim is well under a millisecond for the frame).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/MemoryImage.hpp"
#include "gui/characters/ObstaclesMap.hpp"
#include "gui/characters/SubjectTrajectoryWaveController.hpp"
#include "logic/Subject.hpp"
#include "ratio_reporter.hpp"

namespace {

using corva::tidewell::gui::ObstaclesMap;
using Cell = ObstaclesMap::Cell;

constexpr std::uint32_t free_pixel = 0xFF000000;
constexpr std::uint32_t wall_pixel = 0xFF804020;

enum class Layout { open, maze, unreachable };

// One pixel per cell.
std::shared_ptr<Kite::MemoryImage> layout_picture(Layout layout, int columns, int rows) {
  auto image = std::make_shared<Kite::MemoryImage>();
  image->Create(columns, rows);
  std::uint32_t* bits = image->GetBits();
  std::fill_n(bits, columns * rows, free_pixel);
  const auto wall = [&](int x, int y) { bits[y * columns + x] = wall_pixel; };
  if (layout == Layout::maze) {
    // Walls on every other column, each with one gap, alternately at the top
    // and at the bottom: the way zigzags through the whole grid.
    for (int x = 1; x < columns - 1; x += 2) {
      const int gap = (x / 2) % 2 == 0 ? rows - 1 : 0;
      for (int y = 0; y < rows; ++y) {
        if (y != gap) wall(x, y);
      }
    }
  } else if (layout == Layout::unreachable) {
    // A box two cells thick around the bottom-right corner.
    for (int y = rows - 6; y < rows; ++y) {
      for (int x = columns - 6; x < columns; ++x) {
        if (x < columns - 4 || y < rows - 4) wall(x, y);
      }
    }
  }
  return image;
}

struct Grid {
  std::unique_ptr<ObstaclesMap> map;
  std::vector<unsigned char> passable;  // row by row, for the reference
  Cell start;
  Cell target;
};

Grid make_grid(Layout layout, int columns, int rows) {
  Grid grid;
  grid.map = std::make_unique<ObstaclesMap>(columns, rows);
  grid.map->create(layout_picture(layout, columns, rows), 1, 1);
  grid.passable.resize(static_cast<std::size_t>(columns) * rows);
  for (int y = 0; y < rows; ++y) {
    for (int x = 0; x < columns; ++x) grid.passable[y * columns + x] = grid.map->is_passable(x, y) ? 1 : 0;
  }
  grid.start = {0, 0};
  grid.target = {columns - 1, rows - 1};
  return grid;
}

constexpr std::array<Cell, 8> steps = {{{1, 0}, {-1, 0}, {0, 1}, {0, -1}, {-1, -1}, {-1, 1}, {1, 1}, {1, -1}}};

std::vector<Cell> plain_breadth_first_path(const std::vector<unsigned char>& passable, int columns, int rows,
                                           Cell start, Cell target) {
  std::vector<int> parent(passable.size(), -1);
  std::vector<int> queue;
  queue.reserve(passable.size());
  const int from = start.y * columns + start.x;
  const int to = target.y * columns + target.x;
  parent[from] = from;
  queue.push_back(from);
  for (std::size_t head = 0; head < queue.size() && parent[to] < 0; ++head) {
    const int cell = queue[head];
    const int x = cell % columns;
    const int y = cell / columns;
    for (const Cell& step : steps) {
      const int nx = x + step.x;
      const int ny = y + step.y;
      if (nx < 0 || ny < 0 || nx >= columns || ny >= rows) continue;
      const int next = ny * columns + nx;
      if (!passable[next] || parent[next] >= 0) continue;
      parent[next] = cell;
      queue.push_back(next);
    }
  }
  if (parent[to] < 0) return {};
  std::vector<Cell> path;
  for (int cell = to; cell != from; cell = parent[cell]) path.push_back({cell % columns, cell / columns});
  path.push_back(start);
  std::reverse(path.begin(), path.end());
  return path;
}

void BM_WavePath(benchmark::State& state, Layout layout, int columns, int rows) {
  const Grid grid = make_grid(layout, columns, rows);
  for (auto _ : state) {
    benchmark::DoNotOptimize(find_wave_path(*grid.map, grid.start, grid.target));
  }
}

void BM_PlainBreadthFirst(benchmark::State& state, Layout layout, int columns, int rows) {
  const Grid grid = make_grid(layout, columns, rows);
  for (auto _ : state) {
    benchmark::DoNotOptimize(plain_breadth_first_path(grid.passable, columns, rows, grid.start, grid.target));
  }
}

// A beach picture of 2048 x 1536: sea at the top, scattered rocks.
std::shared_ptr<Kite::MemoryImage> large_picture() {
  constexpr int width = 2048;
  constexpr int height = 1536;
  auto image = std::make_shared<Kite::MemoryImage>();
  image->Create(width, height);
  std::uint32_t* bits = image->GetBits();
  std::mt19937 random(1);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) bits[y * width + x] = y < 300 || random() % 16 == 0 ? wall_pixel : free_pixel;
  }
  return image;
}

constexpr int picture_cell = 10;

void BM_CreateFromPicture(benchmark::State& state) {
  const auto image = large_picture();
  ObstaclesMap map(1024, 768);
  for (auto _ : state) {
    map.create(image, picture_cell, picture_cell);
    benchmark::DoNotOptimize(map.is_passable(0, 0));
  }
}

void BM_PlainCellSampling(benchmark::State& state) {
  const auto image = large_picture();
  const int width = image->GetWidth();
  const int columns = width / picture_cell;
  const int rows = image->GetHeight() / picture_cell;
  const std::uint32_t* bits = image->GetBits();
  for (auto _ : state) {
    std::vector<std::vector<int>> grid(columns, std::vector<int>(rows, 0));
    for (int y = 0; y < rows; ++y) {
      for (int x = 0; x < columns; ++x) {
        if ((bits[y * picture_cell * width + x * picture_cell] & 0x00FFFFFFu) != 0) grid[x][y] = 1;
      }
    }
    benchmark::DoNotOptimize(grid.data());
  }
}

// Sixty walkers on a 1024 x 768 beach of 10-pixel cells with scattered
// rocks, each handed a fresh target and updated once per frame; the
// reference searches the same ways with the plain breadth-first search.
struct Beach {
  static constexpr int walkers = 60;
  using Point = corva::tidewell::gui::SubjectTrajectoryWaveController::Point;

  Beach() : map(1024, 768) {
    auto image = std::make_shared<Kite::MemoryImage>();
    image->Create(1024, 768);
    std::uint32_t* bits = image->GetBits();
    for (int i = 0; i < 1024 * 768; ++i) bits[i] = (i / 1024) < 150 ? wall_pixel : free_pixel;
    map.create(image, 10, 10);
    for (int rock = 0; rock < 400; ++rock) {
      map.set_blocked(static_cast<int>(random() % 102), 15 + static_cast<int>(random() % 61));
    }
    for (int y = 0; y < map.height(); ++y) {
      for (int x = 0; x < map.width(); ++x) passable.push_back(map.is_passable(x, y) ? 1 : 0);
    }
    for (int i = 0; i < walkers; ++i) starts.push_back(free_point());
    targets.resize(walkers * 64);
    for (auto& target : targets) target = free_point();
  }

  Point free_point() {
    for (;;) {
      const Point point{static_cast<int>(random() % 1020), 160 + static_cast<int>(random() % 600)};
      const Cell cell = map.cell_by_pixel(point);
      if (map.is_passable(cell.x, cell.y)) return point;
    }
  }

  std::mt19937 random{1};
  ObstaclesMap map;
  std::vector<unsigned char> passable;
  std::vector<Point> starts;
  std::vector<Point> targets;
};

void BM_SixtyWalkersNewTargets(benchmark::State& state) {
  using corva::tidewell::gui::SubjectTrajectoryWaveController;
  Beach beach;
  std::vector<std::shared_ptr<corva::tidewell::logic::Subject>> subjects;
  std::vector<std::unique_ptr<SubjectTrajectoryWaveController>> walkers;
  for (const Beach::Point& point : beach.starts) {
    auto subject = std::make_shared<corva::tidewell::logic::Subject>();
    subject->set_position(static_cast<float>(point.x), static_cast<float>(point.y));
    walkers.push_back(std::make_unique<SubjectTrajectoryWaveController>(subject, &beach.map));
    subjects.push_back(std::move(subject));
  }
  std::size_t next = 0;
  for (auto _ : state) {
    for (auto& walker : walkers) {
      walker->stop();
      walker->move_to(beach.targets[next++ % beach.targets.size()], [] {});
      walker->update(0.016f);
    }
  }
}

void BM_SixtyWalkersPlainBreadthFirst(benchmark::State& state) {
  Beach beach;
  std::size_t next = 0;
  for (auto _ : state) {
    for (const Beach::Point& start : beach.starts) {
      const Cell target = beach.map.cell_by_pixel(beach.targets[next++ % beach.targets.size()]);
      benchmark::DoNotOptimize(plain_breadth_first_path(beach.passable, beach.map.width(), beach.map.height(),
                                                        beach.map.cell_by_pixel(start), target));
    }
  }
}

}  // namespace

#define WAVE_CASE(name, layout, columns, rows)                                                                    \
  BENCHMARK_CAPTURE(BM_WavePath, name, layout, columns, rows)->Unit(benchmark::kMicrosecond);                    \
  BENCHMARK_CAPTURE(BM_PlainBreadthFirst, name, layout, columns, rows)->Unit(benchmark::kMicrosecond)

WAVE_CASE(open_102x76, Layout::open, 102, 76);
WAVE_CASE(maze_102x76, Layout::maze, 102, 76);
WAVE_CASE(unreachable_102x76, Layout::unreachable, 102, 76);
WAVE_CASE(open_410x307, Layout::open, 410, 307);
WAVE_CASE(maze_410x307, Layout::maze, 410, 307);
WAVE_CASE(unreachable_410x307, Layout::unreachable, 410, 307);
BENCHMARK(BM_CreateFromPicture)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlainCellSampling)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SixtyWalkersNewTargets)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SixtyWalkersPlainBreadthFirst)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
  std::vector<RatioPair> ratios;
  for (const char* name : {"open_102x76", "maze_102x76", "unreachable_102x76", "open_410x307", "maze_410x307",
                           "unreachable_410x307"}) {
    ratios.push_back({std::string("BM_WavePath/") + name, std::string("BM_PlainBreadthFirst/") + name});
  }
  ratios.push_back({"BM_CreateFromPicture", "BM_PlainCellSampling"});
  ratios.push_back({"BM_SixtyWalkersNewTargets", "BM_SixtyWalkersPlainBreadthFirst"});
  return RunWithRatios(argc, argv, ratios);
}
