#include "gui/characters/ObstaclesMap.hpp"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <emmintrin.h>
#include <limits>
#include <map>
#include <ostream>
#include <utility>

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

// A cell a wave reaches keeps only its wave number modulo 3, as in Lee's
// original method: two neighbouring cells lie at most one wave apart, so among
// the neighbours of a cell of wave k the one marked (k - 1) mod 3 is of wave
// k - 1, which is all the back-trace asks.
unsigned char wave_mark(int wave) { return static_cast<unsigned char>(3 + wave % 3); }
// The marks of waves one later and one earlier, without a division.
unsigned char later_mark(unsigned char mark) { return mark == 5 ? 3 : mark + 1; }
unsigned char earlier_mark(unsigned char mark) { return mark == 3 ? 5 : mark - 1; }
bool is_reached(unsigned char state) { return state >= 3; }
// Added to a mark where the cell lies on a shortest way.
constexpr unsigned char on_way = 8;

// Where a search may go: the grid's cells with their border, row by row, and
// how far apart in that order its neighbours lie.
struct SearchGrid {
  const std::vector<unsigned char>& cells;
  int stride;
  std::array<int, 8> steps;

  // The cells in whole words of 64, for the searches that take them so.
  int words() const { return static_cast<int>((cells.size() + 63) / 64); }
};

// One wave of a search: a copy of the grid in which it marks the cells it
// reaches (so one byte tells whether a cell may be entered and whether it has
// been), and the queue of the cells it has reached, its newest wave last.
// A wave reached word by word also keeps its newest cells as bits.
struct Wave {
  unsigned char* state;
  int* queue;
  int head;  // of the newest wave
  int tail;
  int number;  // of the newest wave
  int side;  // of the search's working memory
  // One bit a cell, zero beyond words front_first to front_last; the newest
  // wave when front_kept. Given at the first wave reached word by word.
  std::uint64_t* front;
  // All zero, for the wave after.
  std::uint64_t* next;
  int front_first;
  int front_last;
  bool front_kept;

  int size() const { return tail - head; }
};

// Fewer cells than this make a narrow wave, taken cell by cell.
constexpr int narrow_wave = 8;

// Whether the start's wave goes on next rather than the target's: the one
// with the smaller front does, but the start's goes on alone while its front
// is narrow, since along a corridor two fronts reach no fewer cells than one,
// and the target's side of the way would have to be traced back besides.
bool start_goes_next(const Wave& forward, const Wave& backward) {
  return forward.size() < narrow_wave || forward.size() <= backward.size();
}

// The 64 cells from p on as bits, set where the cell is free and not reached.
std::uint64_t free_bits(const unsigned char* p) {
  const __m128i zero = _mm_setzero_si128();
  std::uint64_t bits = 0;
  for (int i = 0; i < 4; ++i) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * i));
    bits |= static_cast<std::uint64_t>(static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, zero))))
            << (16 * i);
  }
  return bits;
}

// Word j of the bits moved `distance` cells on (later) or back (earlier),
// distance = 64 * words + rest.
std::uint64_t earlier_bits(const std::uint64_t* bits, int j, int words, int rest) {
  if (rest == 0) return bits[j - words];
  return (bits[j - words] << rest) | (bits[j - words - 1] >> (64 - rest));
}
std::uint64_t later_bits(const std::uint64_t* bits, int j, int words, int rest) {
  if (rest == 0) return bits[j + words];
  return (bits[j + words] >> rest) | (bits[j + words + 1] << (64 - rest));
}

// Sets the cells' bits, a word at a time while the cells share one.
void set_bits(std::uint64_t* bits, const int* first, const int* last) {
  unsigned word = static_cast<unsigned>(*first) / 64;
  std::uint64_t gathered = 0;
  for (const int* cell = first; cell != last; ++cell) {
    const unsigned index = static_cast<unsigned>(*cell);
    if (index / 64 != word) {
      bits[word] |= gathered;
      word = index / 64;
      gathered = 0;
    }
    gathered |= std::uint64_t{1} << (index % 64);
  }
  bits[word] |= gathered;
}

// The working memory of the searches, kept between the searches of a thread
// so that a search allocates nothing once it has grown to the grid's size.
class SearchScratch {
 public:
  // A wave of one of the two sides over a fresh copy of the grid, padded with
  // border to whole words, its first wave the one cell.
  Wave wave(int side, const SearchGrid& grid, int cell) {
    const std::size_t padded = static_cast<std::size_t>(grid.words()) * 64;
    std::vector<unsigned char>& state = state_[side];
    std::vector<int>& queue = queue_[side];
    if (state.size() < padded) {
      state.resize(padded);
      queue.resize(padded);
    }
    std::copy(grid.cells.begin(), grid.cells.end(), state.begin());
    std::fill(state.begin() + static_cast<std::ptrdiff_t>(grid.cells.size()),
              state.begin() + static_cast<std::ptrdiff_t>(padded), border);
    state[cell] = wave_mark(1);
    queue[0] = cell;
    return {state.data(), queue.data(), 0, 1, 1, side, nullptr, nullptr, 0, -1, false};
  }

  // Reaches the next wave of one side. True when it reaches a cell that the
  // other side's wave has reached: the two then meet.
  bool advance(Wave& forward, Wave& backward, bool from_start, const SearchGrid& grid) {
    Wave& wave = from_start ? forward : backward;
    const Wave& other = from_start ? backward : forward;
    const std::array<int, 2> words = word_span(wave, grid);
    if (words[0] > words[1]) return advance_cell_by_cell(forward, backward, from_start, grid);
    NewCells cells{wave.state, wave.queue, wave.tail, other.state, wave_mark(wave.number + 1)};
    advance_by_words(wave, words, grid, cells);
    wave.head = wave.tail;
    wave.tail = cells.tail;
    ++wave.number;
    return cells.met;
  }

 private:
  // The cells a wave reaches: marked, queued, and checked against the other
  // side's wave.
  struct NewCells {
    unsigned char* state;
    int* queue;
    int tail;
    const unsigned char* other;
    unsigned char mark;
    bool met = false;

    void add(int cell) {
      state[cell] = mark;
      queue[tail++] = cell;
      met |= is_reached(other[cell]);
    }
  };

  // Waves of a few cells each, so long a corridor's, go on one after another
  // here, cell by cell, while they stay narrow and their side goes next; a
  // sparse wide wave goes alone.
  static bool advance_cell_by_cell(Wave& forward, Wave& backward, bool from_start, const SearchGrid& grid) {
    Wave& wave = from_start ? forward : backward;
    const Wave& other = from_start ? backward : forward;
    forget_front(wave);
    const std::array<int, 8> steps = grid.steps;
    // What start_goes_next would say, with the other side standing still.
    const int other_size = other.size();
    const auto goes_on = [&](int size) {
      return size > 0 && size < narrow_wave && (from_start || (other_size >= narrow_wave && size < other_size));
    };
    NewCells cells{wave.state, wave.queue, wave.tail, other.state, wave_mark(wave.number + 1)};
    int head = wave.head;
    int number = wave.number;
    for (;;) {
      const int newest = cells.tail;
      for (; head < newest; ++head) {
        const int cell = cells.queue[head];
        for (const int step : steps) {
          if (cells.state[cell + step] == passable) cells.add(cell + step);
        }
      }
      ++number;
      if (cells.met || !goes_on(cells.tail - head)) break;
      cells.mark = later_mark(cells.mark);
    }
    wave.head = head;
    wave.tail = cells.tail;
    wave.number = number;
    return cells.met;
  }

  // The first and last word of the rows the wave spans when taking the next
  // wave word by word pays, else an empty span. Cell by cell, a cell of the
  // wave costs eight neighbour tests; word by word, a word of those rows
  // costs about what two of them do, and a narrow wave never pays.
  static std::array<int, 2> word_span(const Wave& wave, const SearchGrid& grid) {
    constexpr int tests_per_word = 2;
    const int size = wave.size();
    const int reach = grid.stride + 1;
    if (size < narrow_wave || tests_per_word * size < (2 * reach) / 64) return {1, 0};
    // A wave reached word by word lists its cells in order.
    const int* const first_cell = wave.queue + wave.head;
    const int* const last_cell = wave.queue + wave.tail - 1;
    const auto [low, high] =
        wave.front_kept ? std::pair{first_cell, last_cell} : std::minmax_element(first_cell, last_cell + 1);
    const int first = std::max((*low - reach) / 64, 0);
    const int last = std::min((*high + reach) / 64, grid.words() - 1);
    if (last - first + 1 > tests_per_word * size) return {1, 0};
    return {first, last};
  }

  // The wave's cells as bits, spread one cell along the rows and then one row
  // up and down, and kept where free: the next wave, 64 cells at a time.
  void advance_by_words(Wave& wave, const std::array<int, 2>& words, const SearchGrid& grid, NewCells& cells) {
    const int rows_words = grid.stride / 64;
    const int rows_rest = grid.stride % 64;
    if (wave.front == nullptr) give_bits(wave, grid);
    if (!wave.front_kept) {
      set_bits(wave.front, wave.queue + wave.head, wave.queue + wave.tail);
      wave.front_first = words[0];
      wave.front_last = words[1];
    }
    const std::uint64_t* front = wave.front;
    std::uint64_t* spread = spread_.data() + spread_guard_;
    for (int j = words[0] - rows_words - 1; j <= words[1] + rows_words + 1; ++j) {
      spread[j] = front[j] | earlier_bits(front, j, 0, 1) | later_bits(front, j, 0, 1);
    }
    std::uint64_t* next = wave.next;
    for (int j = words[0]; j <= words[1]; ++j) {
      const std::uint64_t reached =
          spread[j] | earlier_bits(spread, j, rows_words, rows_rest) | later_bits(spread, j, rows_words, rows_rest);
      if (reached == 0) continue;
      const std::uint64_t fresh = reached & free_bits(wave.state + 64 * j);
      next[j] = fresh;
      for (std::uint64_t bits = fresh; bits != 0; bits &= bits - 1) cells.add(64 * j + std::countr_zero(bits));
    }
    forget_front(wave);
    std::swap(wave.front, wave.next);
    wave.front_first = words[0];
    wave.front_last = words[1];
    wave.front_kept = true;
  }

  // Clear bits for the wave, and room to spread them.
  void give_bits(Wave& wave, const SearchGrid& grid) {
    // Reads of the bits reach a row and two words beyond the grid.
    const int guard = grid.stride / 64 + 3;
    const std::size_t size = static_cast<std::size_t>(grid.words() + 2 * guard);
    std::array<std::vector<std::uint64_t>, 2>& bits = bits_[wave.side];
    for (std::vector<std::uint64_t>& words : bits) words.assign(size, 0);
    wave.front = bits[0].data() + guard;
    wave.next = bits[1].data() + guard;
    if (spread_.size() < size) spread_.resize(size);
    spread_guard_ = guard;
  }

  static void forget_front(Wave& wave) {
    if (wave.front_first <= wave.front_last) {
      std::fill(wave.front + wave.front_first, wave.front + wave.front_last + 1, 0);
    }
    wave.front_first = 0;
    wave.front_last = -1;
    wave.front_kept = false;
  }

  std::array<std::vector<unsigned char>, 2> state_;
  std::array<std::vector<int>, 2> queue_;
  std::array<std::array<std::vector<std::uint64_t>, 2>, 2> bits_;
  std::vector<std::uint64_t> spread_;
  int spread_guard_ = 0;
};

SearchScratch& search_scratch() {
  thread_local SearchScratch scratch;
  return scratch;
}

// The newest wave of the side that met holds the meeting cells: those the
// other side had reached, all of them with the newest wave number of both
// sides (a cell reached earlier by both would have met before). Every shortest
// way passes one of them; the cells of those ways on the target's side are
// marked in the target's wave from them outwards, a wave at a time. The
// other side's queue, no longer needed, lists them.
void mark_ways_on_target_side(const SearchGrid& grid, const Wave& met, const Wave& other, Wave& backward) {
  int* const ways = other.queue;
  int ways_end = 0;
  unsigned char* const target_side = backward.state;
  for (int i = met.head; i < met.tail; ++i) {
    const int cell = met.queue[i];
    if (!is_reached(other.state[cell])) continue;
    target_side[cell] |= on_way;
    ways[ways_end++] = cell;
  }
  const std::array<int, 8> steps = grid.steps;
  int first = 0;
  for (int number = backward.number; number > 1; --number) {
    const int last = ways_end;
    const unsigned char nearer_target = wave_mark(number - 1);
    for (int i = first; i < last; ++i) {
      for (const int step : steps) {
        const int next = ways[i] + step;
        if (target_side[next] != nearer_target) continue;
        target_side[next] |= on_way;
        ways[ways_end++] = next;
      }
    }
    first = last;
  }
}

// The way from the target (cell `to`) back to the start, each step to the
// first neighbour one wave nearer the start: read from the start's wave on its
// side of the meeting, from the marked shortest ways on the target's.
std::vector<ObstaclesMap::Cell> trace_way_back(const Wave& forward, const Wave& backward,
                                               const std::array<int, 8>& steps, int to,
                                               const ObstaclesMap::Cell& target) {
  // Counted in cells, both ends included, and numbered from the start.
  const int length = forward.number + backward.number - 1;
  std::vector<ObstaclesMap::Cell> path(length);
  int cell = to;
  ObstaclesMap::Cell at = target;
  const auto step_back = [&](const unsigned char* state, unsigned char wanted) {
    for (std::size_t i = 0; i < steps.size(); ++i) {
      if (state[cell + steps[i]] != wanted) continue;
      cell += steps[i];
      at.x += neighbour_steps[i].x;
      at.y += neighbour_steps[i].y;
      return;
    }
  };
  path[length - 1] = at;
  int k = length - 1;
  for (unsigned char mark = wave_mark(2); k > forward.number; --k, mark = later_mark(mark)) {
    step_back(backward.state, mark | on_way);
    path[k - 1] = at;
  }
  for (unsigned char mark = wave_mark(k); k >= 1; --k, mark = earlier_mark(mark)) {
    step_back(forward.state, mark);
    path[k - 1] = at;
  }
  return path;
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

// A Lee wave over the grid, sent out from both ends at once: wave after wave
// from whichever end start_goes_next picks, until the two meet. On open sand
// each reaches a disc of half the radius, and a walled-in end stops the
// search as soon as its own wave has nowhere left to go. Wide fronts are
// taken a word of 64 cells at a time, narrow ones cell by cell.
//
// The way is the one a wave from the start alone would give: traced back from
// the target, each step to the first neighbour (in the shared order) one wave
// nearer the start. On the start's side of the meeting the start's own wave
// numbers say which neighbour that is. On the target's side they are not
// known, but a neighbour one wave nearer the start is one on a shortest way
// one wave farther from the target, and those cells are found by following
// the target's wave back from where the two met.
std::vector<ObstaclesMap::Cell> find_wave_path(const ObstaclesMap& map, const ObstaclesMap::Cell& start,
                                               const ObstaclesMap::Cell& target) {
  const ObstaclesMap::Impl& grid = *map.impl_;
  if (!grid.inside(start) || !grid.inside(target)) return {};
  const int from = grid.index(start.x, start.y);
  const int to = grid.index(target.x, target.y);
  const SearchGrid search_grid{grid.cells, grid.stride(), grid.index_steps()};
  const std::array<int, 8> steps = search_grid.steps;
  const unsigned char* cells = grid.cells.data();
  if (from == to) {
    // The one-cell way exists only when the wave could leave the cell.
    const bool open = std::any_of(steps.begin(), steps.end(), [&](int step) { return cells[from + step] == passable; });
    return open ? std::vector<ObstaclesMap::Cell>{start} : std::vector<ObstaclesMap::Cell>{};
  }
  if (cells[to] != passable) return {};

  SearchScratch& scratch = search_scratch();
  Wave forward = scratch.wave(0, search_grid, from);
  Wave backward = scratch.wave(1, search_grid, to);
  // A blocked start may still be left, so the target's wave may end on it.
  backward.state[from] = passable;
  Wave* met = nullptr;
  while (met == nullptr) {
    if (forward.size() == 0 || backward.size() == 0) return {};
    const bool from_start = start_goes_next(forward, backward);
    if (scratch.advance(forward, backward, from_start, search_grid)) met = from_start ? &forward : &backward;
  }

  mark_ways_on_target_side(search_grid, *met, met == &forward ? backward : forward, backward);
  return trace_way_back(forward, backward, steps, to, target);
}

// A breadth-first search through blocked cells only, ending at the first
// passable neighbour met.
ObstaclesMap::Cell nearest_free_cell(const ObstaclesMap& map, const ObstaclesMap::Cell& cell) {
  const ObstaclesMap::Impl& grid = *map.impl_;
  if (grid.columns == 0 || grid.rows == 0) return {-1, -1};
  const ObstaclesMap::Cell first{std::clamp(cell.x, 0, grid.columns - 1), std::clamp(cell.y, 0, grid.rows - 1)};
  const int from = grid.index(first.x, first.y);
  if (grid.cells[from] == passable) return first;

  const SearchGrid search_grid{grid.cells, grid.stride(), grid.index_steps()};
  Wave wave = search_scratch().wave(0, search_grid, from);
  while (wave.head < wave.tail) {
    const int current = wave.queue[wave.head++];
    for (const int step : search_grid.steps) {
      const int next = current + step;
      if (wave.state[next] == passable) return grid.cell_of(next);
      if (wave.state[next] != blocked) continue;
      wave.state[next] = wave_mark(1);
      wave.queue[wave.tail++] = next;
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
