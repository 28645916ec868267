#include "gui/characters/ObstaclesMap.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <ostream>

#include "corva/Exception.hpp"
#include "corva/LogChannel.hpp"
#include "corva/kite/gui/Skin.hpp"
#include "engine/MemoryImage.hpp"
#include "gui/screens/ScreenSystem.hpp"
#include "logic/game_config_keys.hpp"

namespace corva::tidewell::gui {

namespace {

LogChannel error_channel("Main.ObstaclesMap", log_channel_error, 0);

const char source[] = ".\\Gui\\ObstaclesMap";

constexpr unsigned char passable = 0;
constexpr unsigned char blocked = 1;
constexpr unsigned char border = 2;

constexpr int default_cell_size = 10;

// The eight neighbours in the one order that the wave, its back-trace and the
// nearest-free-cell search share: ties between equally short ways depend on
// it.
constexpr std::array<ObstaclesMap::Cell, 8> neighbour_steps = {{
    {+1, 0},
    {-1, 0},
    {0, +1},
    {0, -1},
    {-1, -1},
    {-1, +1},
    {+1, +1},
    {+1, -1},
}};

int clamp_to_int(long long value) {
  constexpr long long low = std::numeric_limits<int>::min();
  constexpr long long high = std::numeric_limits<int>::max();
  return static_cast<int>(std::clamp(value, low, high));
}

// Truncates toward zero; NaN and values beyond any grid land far outside it
// instead of being undefined.
int truncate_to_int(float value) {
  constexpr float limit = 1.0e9f;
  if (std::isnan(value)) return -static_cast<int>(limit);
  return static_cast<int>(std::clamp(value, -limit, limit));
}

// The working grids of a search, kept between the searches of a thread so
// that a search allocates nothing once they have grown to the grid's size:
// the state of each cell (a copy of the grid, in which the search marks the
// cells it reaches, so that one byte tells whether a cell may be entered and
// whether it has been) and the queue of reached cells.
//
// A reached cell keeps only its wave number modulo 3, as in Lee's original
// method: two neighbouring cells lie at most one wave apart, so among the
// neighbours of a cell of wave k the one marked (k - 1) mod 3 is of wave
// k - 1, which is all the back-trace asks.
class SearchScratch {
 public:
  static unsigned char mark(int wave) { return static_cast<unsigned char>(3 + wave % 3); }

  unsigned char* begin(const std::vector<unsigned char>& cells) {
    if (state_.size() < cells.size()) {
      state_.resize(cells.size());
      queue_.resize(cells.size());
    }
    std::copy(cells.begin(), cells.end(), state_.begin());
    return state_.data();
  }
  int* queue() { return queue_.data(); }

 private:
  std::vector<unsigned char> state_;
  std::vector<int> queue_;
};

SearchScratch& search_scratch() {
  thread_local SearchScratch scratch;
  return scratch;
}

}  // namespace

// The grid is kept row by row with a border of one cell around it, so that the
// searches step to any neighbour without a bounds test: the border is never
// passable.
struct ObstaclesMap::Impl {
  int screen_width = 0;
  int screen_height = 0;
  std::vector<unsigned char> cells;
  std::map<std::string, std::shared_ptr<Kite::MemoryImage>> image_cache;
  int columns = 0;
  int rows = 0;
  int width = 0;
  int height = 0;
  int cell_width = 0;
  int cell_height = 0;
  int origin_x = 0;
  int origin_y = 0;

  int stride() const { return columns + 2; }
  int index(int x, int y) const { return (y + 1) * stride() + x + 1; }
  Cell cell_of(int index) const { return {index % stride() - 1, index / stride() - 1}; }
  bool inside(int x, int y) const { return x >= 0 && y >= 0 && x < columns && y < rows; }
  bool inside(const Cell& cell) const { return inside(cell.x, cell.y); }

  std::array<int, 8> index_steps() const {
    std::array<int, 8> steps{};
    for (std::size_t i = 0; i < steps.size(); ++i) {
      steps[i] = neighbour_steps[i].y * stride() + neighbour_steps[i].x;
    }
    return steps;
  }

  void reset(int new_columns, int new_rows, int new_cell_width, int new_cell_height) {
    columns = new_columns;
    rows = new_rows;
    cell_width = new_cell_width;
    cell_height = new_cell_height;
    width = columns * cell_width;
    height = rows * cell_height;
    origin_x = 0;
    origin_y = 0;
    cells.assign(static_cast<std::size_t>(columns + 2) * static_cast<std::size_t>(rows + 2), border);
    for (int y = 0; y < rows; ++y) {
      std::fill_n(cells.begin() + index(0, y), columns, passable);
    }
  }

  Cell cell_by_pixel(const Cell& pixel) const {
    if (cell_width <= 0 || cell_height <= 0) return {-1, -1};
    return {clamp_to_int((static_cast<long long>(pixel.x) + origin_x) / cell_width),
            clamp_to_int((static_cast<long long>(pixel.y) + origin_y) / cell_height)};
  }

  // Blocks a cell wherever the top-left pixel of its block has a colour. A
  // mirrored picture is read from its right-hand side, pixel word by pixel
  // word, so that its alpha is ignored exactly as the unmirrored one's.
  void block_cells(Kite::MemoryImage& image, bool mirrored, const Cell& first) {
    const int image_width = image.GetWidth();
    const int across = image_width / cell_width;
    const int down = image.GetHeight() / cell_height;
    if (first.x < 0 || first.y < 0 || static_cast<long long>(first.x) + across > columns ||
        static_cast<long long>(first.y) + down > rows) {
      raise_runtime_error({source, __LINE__, "corva::tidewell::gui::ObstaclesMap::add_obstacle"},
                          "Attempt to add obstacle beyond the map");
    }
    if (across == 0 || down == 0) return;
    const std::uint32_t* bits = image.GetBits();
    for (int i = 0; i < down; ++i) {
      const std::uint32_t* row = bits + static_cast<std::size_t>(i) * cell_height * image_width;
      unsigned char* cell = &cells[index(first.x, first.y + i)];
      for (int j = 0; j < across; ++j) {
        const int column = mirrored ? image_width - 1 - j * cell_width : j * cell_width;
        if ((row[column] & 0x00FFFFFFu) != 0) cell[j] = blocked;
      }
    }
  }
};

ObstaclesMap::ObstaclesMap(const ScreenSystem& screen_system)
    : ObstaclesMap(screen_system.screen_width(), screen_system.screen_height()) {}

ObstaclesMap::ObstaclesMap(int screen_width, int screen_height) : impl_(std::make_unique<Impl>()) {
  impl_->screen_width = screen_width;
  impl_->screen_height = screen_height;
}

ObstaclesMap::~ObstaclesMap() = default;

void ObstaclesMap::create(const std::shared_ptr<Kite::MemoryImage>& image, int cell_width, int cell_height) {
  const SourceLocation here{source, __LINE__, "corva::tidewell::gui::ObstaclesMap::create"};
  if (!image) raise_runtime_error(here, "Attempt to load non-existent obstacles map");
  if (cell_width < 1 || cell_height < 1) {
    raise_runtime_error(here, ("Invalid obstacle cell size " + std::to_string(cell_width) + " x " +
                               std::to_string(cell_height))
                                  .c_str());
  }
  const int image_width = image->GetWidth();
  const int image_height = image->GetHeight();
  const int columns = image_width / cell_width;
  const int rows = image_height / cell_height;
  if (image_width > max_picture_side || image_height > max_picture_side ||
      static_cast<long long>(columns) * rows > max_cells) {
    raise_runtime_error(here, ("Obstacles map picture too large: " + std::to_string(image_width) + " x " +
                               std::to_string(image_height))
                                  .c_str());
  }
  impl_->reset(columns, rows, cell_width, cell_height);
  impl_->block_cells(*image, false, {0, 0});
  impl_->origin_x = (image_width - impl_->screen_width) / 2;
  impl_->origin_y = (image_height - impl_->screen_height) / 2;
}

void ObstaclesMap::add_obstacle(Kite::MemoryImage* image, const Cell& position) {
  if (image == nullptr) {
    raise_runtime_error({source, __LINE__, "corva::tidewell::gui::ObstaclesMap::add_obstacle"},
                        "Invalid obstacle_image");
  }
  impl_->block_cells(*image, false, cell_by_pixel(position));
}

void ObstaclesMap::add_named_obstacle(const std::string& name, bool mirrored, const Cell& position) {
  const std::shared_ptr<Kite::MemoryImage> image = obstacle_image(name);
  if (!image) return;
  // Half a cell on, computed in single precision as the placements were
  // authored against.
  const auto shifted = [](int coordinate, int cell_size) {
    const float size = static_cast<float>(cell_size);
    return truncate_to_int((static_cast<float>(coordinate) / size + 0.5f) * size);
  };
  const Cell moved =
      impl_->cell_width > 0 ? Cell{shifted(position.x, impl_->cell_width), shifted(position.y, impl_->cell_height)}
                            : position;
  impl_->block_cells(*image, mirrored, cell_by_pixel(moved));
}

std::shared_ptr<Kite::MemoryImage> ObstaclesMap::obstacle_image(const std::string& name) {
  const auto found = impl_->image_cache.find(name);
  if (found != impl_->image_cache.end()) return found->second;
  kite::Skin* skin = kite::skin();
  std::shared_ptr<Kite::MemoryImage> image = skin != nullptr ? skin->get_image(name) : nullptr;
  impl_->image_cache.emplace(name, image);
  return image;
}

void ObstaclesMap::clear_obstacle_images() { impl_->image_cache.clear(); }

int ObstaclesMap::width() const { return impl_->columns; }
int ObstaclesMap::height() const { return impl_->rows; }
int ObstaclesMap::cell_width() const { return impl_->cell_width; }
int ObstaclesMap::cell_height() const { return impl_->cell_height; }

bool ObstaclesMap::is_passable(int x, int y) const {
  return impl_->inside(x, y) && impl_->cells[impl_->index(x, y)] == passable;
}

void ObstaclesMap::set_blocked(int x, int y) {
  if (impl_->inside(x, y)) impl_->cells[impl_->index(x, y)] = blocked;
}

ObstaclesMap::Cell ObstaclesMap::cell_by_pixel(const Cell& pixel) const { return impl_->cell_by_pixel(pixel); }

ObstaclesMap::Cell ObstaclesMap::cell_by_pixel(const math::Point2<float>& pixel) const {
  return impl_->cell_by_pixel({truncate_to_int(pixel.x), truncate_to_int(pixel.y)});
}

math::Rectangle2<int> ObstaclesMap::cell_rect(const Cell& cell) const {
  const long long left = static_cast<long long>(cell.x) * impl_->cell_width - impl_->origin_x;
  const long long top = static_cast<long long>(cell.y) * impl_->cell_height - impl_->origin_y;
  return {clamp_to_int(left), clamp_to_int(top), clamp_to_int(left + impl_->cell_width),
          clamp_to_int(top + impl_->cell_height)};
}

math::Rectangle2<float> ObstaclesMap::cell_rectf(const Cell& cell) const {
  const math::Rectangle2<int> rect = cell_rect(cell);
  return {static_cast<float>(rect.left), static_cast<float>(rect.top), static_cast<float>(rect.right),
          static_cast<float>(rect.bottom)};
}

// A Lee wave over the grid. The waves go out in first-in first-out order,
// which numbers the cells exactly as wave after wave of front lists would;
// the search stops at the target's number, since every earlier wave, all that
// the back-trace reads, is complete by then.
std::vector<ObstaclesMap::Cell> find_wave_path(const ObstaclesMap& map, const ObstaclesMap::Cell& start,
                                               const ObstaclesMap::Cell& target) {
  const ObstaclesMap::Impl& grid = *map.impl_;
  if (!grid.inside(start) || !grid.inside(target)) return {};
  const int from = grid.index(start.x, start.y);
  const int to = grid.index(target.x, target.y);
  const std::array<int, 8> steps = grid.index_steps();
  const unsigned char* cells = grid.cells.data();
  if (from == to) {
    // The one-cell way exists only when the wave could leave the cell.
    const bool open = std::any_of(steps.begin(), steps.end(), [&](int step) { return cells[from + step] == passable; });
    return open ? std::vector<ObstaclesMap::Cell>{start} : std::vector<ObstaclesMap::Cell>{};
  }
  if (cells[to] != passable) return {};

  SearchScratch& scratch = search_scratch();
  unsigned char* state = scratch.begin(grid.cells);
  int* queue = scratch.queue();
  int head = 0;
  int tail = 0;
  state[from] = SearchScratch::mark(1);
  queue[tail++] = from;
  int wave = 1;  // of the cells from head to wave_end
  int wave_end = tail;
  int found = 0;
  while (head < tail && found == 0) {
    if (head == wave_end) {
      ++wave;
      wave_end = tail;
    }
    const int cell = queue[head++];
    const unsigned char next_mark = SearchScratch::mark(wave + 1);
    for (const int step : steps) {
      const int next = cell + step;
      if (state[next] != passable) continue;
      state[next] = next_mark;
      queue[tail++] = next;
      if (next == to) {
        found = wave + 1;
        break;
      }
    }
  }
  if (found == 0) return {};

  std::vector<ObstaclesMap::Cell> path(found);
  int cell = to;
  path[found - 1] = target;
  for (int k = found - 1; k >= 1; --k) {
    const unsigned char wanted = SearchScratch::mark(k);
    for (const int step : steps) {
      if (state[cell + step] == wanted) {
        cell += step;
        break;
      }
    }
    path[k - 1] = grid.cell_of(cell);
  }
  return path;
}

// A breadth-first search through blocked cells only, ending at the first
// passable neighbour met.
ObstaclesMap::Cell nearest_free_cell(const ObstaclesMap& map, const ObstaclesMap::Cell& cell) {
  const ObstaclesMap::Impl& grid = *map.impl_;
  if (grid.columns == 0 || grid.rows == 0) return {-1, -1};
  const ObstaclesMap::Cell first{std::clamp(cell.x, 0, grid.columns - 1), std::clamp(cell.y, 0, grid.rows - 1)};
  const int from = grid.index(first.x, first.y);
  const unsigned char* cells = grid.cells.data();
  if (cells[from] == passable) return first;

  const std::array<int, 8> steps = grid.index_steps();
  SearchScratch& scratch = search_scratch();
  unsigned char* state = scratch.begin(grid.cells);
  int* queue = scratch.queue();
  int head = 0;
  int tail = 0;
  state[from] = SearchScratch::mark(1);
  queue[tail++] = from;
  while (head < tail) {
    const int current = queue[head++];
    for (const int step : steps) {
      const int next = current + step;
      if (state[next] == passable) return grid.cell_of(next);
      if (state[next] != blocked) continue;
      state[next] = SearchScratch::mark(1);
      queue[tail++] = next;
    }
  }
  return {-1, -1};
}

SubjectAnimationDirectionId direction_between_cells(const ObstaclesMap::Cell& from, const ObstaclesMap::Cell& to) {
  if (from.x == to.x) return from.y < to.y ? direction_down : direction_up;
  if (from.y == to.y) return from.x < to.x ? direction_right : direction_left;
  if (from.y < to.y) return from.x < to.x ? direction_down_right : direction_down_left;
  return from.x < to.x ? direction_up_right : direction_up_left;
}

int configured_obstacle_cell_size() {
  const int size = logic::config_keys::game_obstacle_cell_size.value();
  if (size >= 1) return size;
  error_channel << "Invalid game/@obstacle_cell_size " << size << ": " << default_cell_size << " is used"
                << std::endl;
  return default_cell_size;
}

}  // namespace corva::tidewell::gui
