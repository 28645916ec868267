#include "gui/renderers/ImageContours.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

#include "engine/MemoryImage.hpp"

namespace corva::tidewell::gui {

namespace {

using Point = math::Point2<int>;

// Up, then clockwise (y grows downwards).
constexpr std::array<Point, 8> directions = {
    Point{0, -1}, Point{1, -1}, Point{1, 0}, Point{1, 1}, Point{0, 1}, Point{-1, 1}, Point{-1, 0}, Point{-1, -1}};

// Turning back by three directions after a step starts the next search just
// past the pixel the outline came from.
constexpr int turn_back = 5;

// Each outline pixel can be entered from at most eight neighbours, so a walk
// longer than this is going round for ever.
constexpr long long steps_per_pixel = 8;

// (dx + 1, dy + 1) -> length of a unit step.
const std::array<std::array<float, 3>, 3> step_lengths = [] {
  const float diagonal = std::sqrt(2.0f);
  return std::array<std::array<float, 3>, 3>{
      {{diagonal, 1.0f, diagonal}, {1.0f, 0.0f, 1.0f}, {diagonal, 1.0f, diagonal}}};
}();

float step_length(const Point& from, const Point& to) {
  const int dx = to.x - from.x, dy = to.y - from.y;
  if (std::abs(dx) <= 1 && std::abs(dy) <= 1) return step_lengths[dx + 1][dy + 1];
  return std::sqrt(static_cast<float>(dx) * static_cast<float>(dx) + static_cast<float>(dy) * static_cast<float>(dy));
}

// Levels below -1 (or not a number) let every pixel pass.
std::uint32_t alpha_threshold(float level) {
  const float threshold = (level + 1.0f) * 100.0f;
  if (!(threshold > 0.0f)) return 0;
  return static_cast<std::uint32_t>(std::min(threshold, 255.0f));
}

// A grid of no cells counts as one cell.
int cell_size(int size, int cells) { return std::max(size, 0) / std::max(cells, 1); }

// The first cell of the picture: tracing, filling and the marks all stay
// inside it, and its pixels are read at their place in the picture. Each
// pixel's test is worked out once, beside its visited mark, in a grid with
// a border of pixels that never pass, so that no neighbour needs a bounds
// check.
class Cell {
 public:
  Cell(Kite::MemoryImage& image, float level)
      : width_(cell_size(image.GetWidth(), image.mNumCols)), height_(cell_size(image.GetHeight(), image.mNumRows)) {
    const std::uint32_t* pixels = image.GetBits();
    if (pixels == nullptr) width_ = height_ = 0;
    stride_ = width_ + 2;
    marks_.assign(static_cast<std::size_t>(stride_) * static_cast<std::size_t>(height_ + 2), 0);
    const std::uint32_t threshold = alpha_threshold(level);
    for (int y = 0; y < height_; ++y) {
      const std::uint32_t* row = pixels + static_cast<std::ptrdiff_t>(y) * image.GetWidth();
      std::uint8_t* marks = &marks_[index({0, y})];
      for (int x = 0; x < width_; ++x) marks[x] = (row[x] >> 24) >= threshold ? passing : 0;
    }
    for (std::size_t d = 0; d < directions.size(); ++d)
      offsets_[d] = directions[d].y * static_cast<std::ptrdiff_t>(stride_) + directions[d].x;
  }

  int width() const { return width_; }
  int height() const { return height_; }
  long long pixel_count() const { return static_cast<long long>(width_) * height_; }

  // Points one step outside the cell never pass.
  std::size_t index(const Point& p) const {
    return static_cast<std::size_t>(p.y + 1) * static_cast<std::size_t>(stride_) + static_cast<std::size_t>(p.x + 1);
  }
  Point point(std::size_t i) const {
    return {static_cast<int>(i % static_cast<std::size_t>(stride_)) - 1,
            static_cast<int>(i / static_cast<std::size_t>(stride_)) - 1};
  }
  std::ptrdiff_t offset(std::size_t direction) const { return offsets_[direction]; }
  bool passes(std::size_t i) const { return (marks_[i] & passing) != 0; }
  // Passes and is not visited yet.
  bool open(std::size_t i) const { return marks_[i] == passing; }
  void visit(std::size_t i) { marks_[i] |= visited; }

 private:
  static constexpr std::uint8_t passing = 1;
  static constexpr std::uint8_t visited = 2;

  int width_;
  int height_;
  int stride_ = 0;
  std::vector<std::uint8_t> marks_;
  std::array<std::ptrdiff_t, 8> offsets_{};
};

// The outline from start, clockwise, up to its first return to start. The
// walk ends early at an isolated point or a dead end, and after a bounded
// number of steps whatever the picture holds.
std::vector<std::size_t> follow_outline(Cell& cell, std::size_t start) {
  std::vector<std::size_t> contour{start};
  cell.visit(start);
  const long long step_cap = steps_per_pixel * cell.pixel_count();
  std::size_t direction = 0, first_direction = 0;
  for (long long steps = 0; steps < step_cap; ++steps) {
    const std::size_t candidate = contour.back() + static_cast<std::size_t>(cell.offset(direction));
    if (candidate == start) break;
    if (cell.passes(candidate)) {
      contour.push_back(candidate);
      cell.visit(candidate);
      direction = first_direction = (direction + turn_back) % 8;
      continue;
    }
    direction = (direction + 1) % 8;
    if (direction == first_direction) break;
  }
  return contour;
}

// Marks every pixel of the 8-connected blob reachable from the outline.
void fill_blob(Cell& cell, std::vector<std::size_t> work) {
  while (!work.empty()) {
    const std::size_t i = work.back();
    work.pop_back();
    for (std::size_t d = 0; d < 8; ++d) {
      const std::size_t neighbour = i + static_cast<std::size_t>(cell.offset(d));
      if (cell.open(neighbour)) {
        cell.visit(neighbour);
        work.push_back(neighbour);
      }
    }
  }
}

std::vector<ImageContours::Points> trace(Cell& cell) {
  std::vector<ImageContours::Points> contours;
  for (int y = 0; y < cell.height(); ++y) {
    for (int x = 0; x < cell.width(); ++x) {
      const std::size_t start = cell.index({x, y});
      if (!cell.open(start)) continue;
      std::vector<std::size_t> outline = follow_outline(cell, start);
      ImageContours::Points& points = contours.emplace_back();
      points.reserve(outline.size());
      for (const std::size_t i : outline) points.push_back(cell.point(i));
      fill_blob(cell, std::move(outline));
    }
  }
  return contours;
}

math::Vector2<float> as_vector(const Point& p) { return {static_cast<float>(p.x), static_cast<float>(p.y)}; }

}  // namespace

struct ImageContours::State {
  std::vector<Points> contours;
  int width = 0;
  int height = 0;
};

ImageContours::ImageContours(Kite::MemoryImage& image, float level) : state_(std::make_unique<State>()) {
  Cell cell(image, level);
  state_->width = cell.width();
  state_->height = cell.height();
  state_->contours = trace(cell);
}

ImageContours::~ImageContours() = default;

int ImageContours::count() const { return static_cast<int>(state_->contours.size()); }

const ImageContours::Points& ImageContours::points(int contour) const {
  return state_->contours[static_cast<std::size_t>(contour)];
}

float ImageContours::length(int contour) const {
  const Points& line = points(contour);
  float sum = 0;
  for (std::size_t i = 1; i < line.size(); ++i) sum += step_length(line[i - 1], line[i]);
  return sum;
}

math::Vector2<float> ImageContours::point_at(int contour, float distance) const {
  const Points& line = points(contour);
  float before = 0;
  for (std::size_t i = 1; i < line.size(); ++i) {
    const float after = before + step_length(line[i - 1], line[i]);
    if (after >= distance) {
      const float t = (distance - before) / (after - before);
      const math::Vector2<float> a = as_vector(line[i - 1]), b = as_vector(line[i]);
      return {a.x * (1.0f - t) + b.x * t, a.y * (1.0f - t) + b.y * t};
    }
    before = after;
  }
  return as_vector(line.back());
}

}  // namespace corva::tidewell::gui
