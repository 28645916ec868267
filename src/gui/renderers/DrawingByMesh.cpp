/*
 * Darkens a rectangle of the screen through a coarse grid of coloured points. set() builds both
 * meshes; blt() finds the picture's samples in a cache, taking them on a miss, and blits them into
 * a small image with one pixel per grid point; draw() turns that image's changes into triangle
 * corner colours and draws them. A shared counter, raised by draw(), stamps each write, which
 * tells whether a mesh's image must be read again and which cache entries are stale. Until a
 * non-empty rectangle is laid out, blt(), copy_darkening() and draw() return at once.
 */
#include "gui/renderers/DrawingByMesh.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "corva/LogChannel.hpp"
#include "corva/ProfileScope.hpp"
#include "engine/Graphics.hpp"
#include "engine/MemoryImage.hpp"

namespace corva::tidewell::gui {

namespace {

LogChannel channel("Main.DrawingByMesh", log_channel_warning, 0);

constexpr int multiply_mode = 2;
constexpr int default_step = 10;
constexpr std::uint32_t white = 0xFFFFFFFFu;
// A corner colour of 0 would stand for the drawing colour: transparent black
// multiplies like opaque black, so it is written as that.
constexpr std::uint32_t black = 0xFF000000u;

// NoteBitsChanged() follows the fill because the pixels are written straight through GetBits().
std::shared_ptr<Kite::MemoryImage> new_picture(int width, int height, std::uint32_t fill) {
  auto picture = std::make_shared<Kite::MemoryImage>();
  picture->Create(width, height);
  std::fill_n(picture->GetBits(), static_cast<std::size_t>(width) * static_cast<std::size_t>(height), fill);
  picture->NoteBitsChanged();
  return picture;
}

std::uint32_t channel_of(std::uint32_t pixel, int shift) { return (pixel >> shift) & 0xFFu; }

}  // namespace

struct DrawingByMesh::Impl {
  // One grid of points with its triangles. Each cell between four points is two triangles split
  // from top left to bottom right, so 11 by 6 points give 10 * 5 * 2 = 100 triangles. An inner
  // point belongs to six corners, so its colour is kept once in vertex_colors and copied out
  // afterwards.
  struct Mesh {
    std::unique_ptr<Kite::TriVertex[][3]> triangles;
    int triangle_count = 0;
    float origin_x = 0;
    float origin_y = 0;
    std::vector<std::uint32_t> vertex_colors;
    // The generation in which each point was last listed in changed; -1 lies below every
    // generation, so a fresh point can be listed.
    std::vector<int> change_stamps;
    std::vector<std::pair<int, int>> changed;
    int generation = 0;
    int columns = 0;
    int rows = 0;
    float step_x = 0;
    float step_y = 0;
    float inverse_columns = 0;
    float inverse_rows = 0;
    float width = 0;
    float height = 0;
    std::shared_ptr<Kite::MemoryImage> vertex_image;
    // Counter value of the last write into vertex_image; applied is the last one taken over into
    // vertex_colors. The image is read again only when they differ.
    int written = -1;
    int applied = -1;

    int point_index(int column, int row) const { return row * columns + column; }

    // Every triangle corner the grid point belongs to.
    template <class Visit>
    void for_each_corner(int i, int j, Visit visit) {
      const int cells_per_row = columns - 1;
      // Index of the first of a cell's two triangles: with 10 cells per row, cell (3, 2) starts at
      // 2 * (2 * 10 + 3) = 46.
      const auto cell = [&](int x, int y) { return 2 * (y * cells_per_row + x); };
      const bool right = i < columns - 1, below = j < rows - 1, left = i > 0, above = j > 0;
      if (right && below) {  // top left of its own cell
        visit(triangles[cell(i, j)][0]);
        visit(triangles[cell(i, j) + 1][0]);
      }
      if (left && below) visit(triangles[cell(i - 1, j) + 1][1]);  // top right
      if (right && above) visit(triangles[cell(i, j - 1)][2]);     // bottom left
      if (left && above) {                                          // bottom right
        visit(triangles[cell(i - 1, j - 1)][1]);
        visit(triangles[cell(i - 1, j - 1) + 1][2]);
      }
    }

    // Needs at least 2 columns and 2 rows, since the steps divide by one less than each, and an
    // origin already set, since move_to() reads it at the end. The steps stretch the grid over the
    // full size: 105 pixels over 11 columns give 10.5 a step.
    void set_up(float size_x, float size_y, int grid_columns, int grid_rows) {
      columns = grid_columns;
      rows = grid_rows;
      width = size_x;
      height = size_y;
      step_x = size_x / static_cast<float>(columns - 1);
      step_y = size_y / static_cast<float>(rows - 1);
      inverse_columns = 1.0f / static_cast<float>(columns - 1);
      inverse_rows = 1.0f / static_cast<float>(rows - 1);
      triangle_count = 2 * (columns - 1) * (rows - 1);
      triangles = std::make_unique<Kite::TriVertex[][3]>(static_cast<std::size_t>(triangle_count));
      vertex_colors.assign(static_cast<std::size_t>(columns * rows), white);
      change_stamps.assign(vertex_colors.size(), -1);
      changed.clear();
      for (int j = 0; j < rows; ++j) {
        for (int i = 0; i < columns; ++i) {
          const float u = std::clamp(static_cast<float>(i) * inverse_columns, 0.0f, 1.0f);
          const float v = std::clamp(static_cast<float>(j) * inverse_rows, 0.0f, 1.0f);
          for_each_corner(i, j, [&](Kite::TriVertex& corner) {
            corner.rhw = 1;
            corner.u = u;
            corner.v = v;
            corner.color = white;
          });
        }
      }
      move_to(origin_x, origin_y);
    }

    void move_to(float x, float y) {
      origin_x = x;
      origin_y = y;
      for (int j = 0; j < rows; ++j) {
        for (int i = 0; i < columns; ++i) {
          const float px = origin_x + step_x * static_cast<float>(i), py = origin_y + step_y * static_cast<float>(j);
          for_each_corner(i, j, [&](Kite::TriVertex& corner) {
            corner.x = px;
            corner.y = py;
          });
        }
      }
    }

    // The vertex image's pixels become the grid points' colours; only those
    // that changed are listed for the triangles.
    void apply_vertex_image() {
      const ProfileScope scope("vertices_image applying");
      if (vertex_image->GetWidth() != columns || vertex_image->GetHeight() != rows) return;
      const std::uint32_t* pixels = vertex_image->GetBits();
      for (int j = 0; j < rows; ++j) {
        for (int i = 0; i < columns; ++i) {
          const int k = point_index(i, j);
          const std::uint32_t colour = pixels[k] == 0 ? black : pixels[k];
          if (colour == vertex_colors[static_cast<std::size_t>(k)]) continue;
          vertex_colors[static_cast<std::size_t>(k)] = colour;
          // A point already listed in this round has taken the new colour and need not be listed
          // twice.
          if (change_stamps[static_cast<std::size_t>(k)] == generation) continue;
          change_stamps[static_cast<std::size_t>(k)] = generation;
          changed.emplace_back(i, j);
        }
      }
    }

    void write_changes_into_triangles() {
      for (const auto& [i, j] : changed) {
        const std::uint32_t colour = vertex_colors[static_cast<std::size_t>(point_index(i, j))];
        for_each_corner(i, j, [colour](Kite::TriVertex& corner) { corner.color = colour; });
      }
      changed.clear();
      // Opens a new round: without it, a point stamped in this one would change colour later and
      // not be listed again.
      ++generation;
    }
  };

  struct CacheEntry {
    std::shared_ptr<Kite::MemoryImage> samples;
    int first_column = 0;
    int first_row = 0;
    std::array<int, 2> drawn = {std::numeric_limits<int>::min(), std::numeric_limits<int>::min()};
  };

  using Position = std::pair<int, int>;
  using PositionCache = std::map<Position, CacheEntry>;

  Kite::Rect rect;
  math::Point2<int> mesh_step{0, 0};
  // The step the averaged samples span: the asked one, or the fallback.
  math::Point2<int> sampling_step{default_step, default_step};
  std::shared_ptr<Kite::MemoryImage> texture;
  // Keyed by file path, then position, so a picture's pixels must stay the same under its path
  // while an entry lives.
  std::map<std::string, PositionCache> cache;
  std::array<Mesh, 2> meshes;
  int counter = 0;
  bool laid_out = false;

  Mesh& mesh(int index) { return meshes[static_cast<std::size_t>(index)]; }
  const Mesh& mesh(int index) const { return meshes[static_cast<std::size_t>(index)]; }

  // One bad side replaces both: 5 by 0 becomes 10 by 10.
  static math::Point2<int> usable_step(const math::Point2<int>& step) {
    if (step.x >= 1 && step.y >= 1) return step;
    channel << "A mesh step of " << step.x << " by " << step.y << " is below 1 pixel; the step is "
            << default_step << " pixels";
    return {default_step, default_step};
  }

  // Cached samples are dropped because their columns and rows belong to the old grid. With an
  // empty rectangle the meshes keep their former contents, and laid_out stops them from being
  // drawn.
  void lay_out() {
    const ProfileScope scope("DrawingByMesh::set()");
    cache.clear();
    counter = 0;
    laid_out = rect.width > 0 && rect.height > 0;
    if (!laid_out) {
      channel << "An empty darkness area (" << rect.width << " by " << rect.height << ") is not laid out";
      return;
    }
    const math::Point2<int> step = sampling_step = usable_step(mesh_step);
    // One point per whole step plus the first: 105 pixels at step 10 give 105 / 10 + 1 = 11
    // columns. A rectangle narrower than a step would give 1, and set_up() would divide by zero,
    // hence the minimum of 2.
    const int columns = std::max(rect.width / step.x + 1, 2), rows = std::max(rect.height / step.y + 1, 2);
    for (Mesh& each : meshes) {
      each.origin_x = static_cast<float>(rect.x);
      each.origin_y = static_cast<float>(rect.y);
      each.set_up(static_cast<float>(rect.width), static_cast<float>(rect.height), columns, rows);
      each.vertex_image = new_picture(columns, rows, white);
      // Equal numbers mean nothing waits to be applied, which holds as the new image and the
      // points are both white. One below the counter, they differ after the first blt().
      each.written = each.applied = counter - 1;
    }
    // A plain white texture leaves the corner colours alone to decide the result; it does not
    // depend on the grid, so it outlives a layout.
    if (!texture) texture = new_picture(2, 2, white);
  }

  // The grid columns (or rows) whose points lie inside [from, from + size).
  static std::pair<int, int> covered(float from, float size, float origin, float step, int count) {
    // Rounding the near edge up and the far edge down keeps the points within the picture: from
    // 25, size 30, origin 0 and step 10 give 3 and 6, so points 3 to 5 at 30, 40 and 50. A first
    // not below end means no point is covered.
    const int first = std::max(static_cast<int>(std::ceil((from - origin) / step)), 0);
    const int end = std::min(count, static_cast<int>(std::floor((from + size - origin) / step)) + 1);
    return {first, end};
  }

  // Returns null when no grid point is covered; that result is not cached. The pointer stays good
  // while other entries are added, as std::map does not move its elements, but update_cache() or a
  // layout may remove the entry.
  CacheEntry* sample(DrawingByMesh& owner, int index, Kite::MemoryImage& image, const math::Point2<int>& position) {
    PositionCache& by_position = cache[image.mFilePath];
    const auto known = by_position.find({position.x, position.y});
    if (known != by_position.end()) return &known->second;
    const Mesh& m = mesh(index);
    const auto [first_column, end_column] = covered(static_cast<float>(position.x),
                                                    static_cast<float>(image.GetWidth()), m.origin_x, m.step_x,
                                                    m.columns);
    const auto [first_row, end_row] = covered(static_cast<float>(position.y), static_cast<float>(image.GetHeight()),
                                              m.origin_y, m.step_y, m.rows);
    if (first_column >= end_column || first_row >= end_row) return nullptr;
    const int width = end_column - first_column;
    auto samples = new_picture(width, end_row - first_row, 0);
    std::uint32_t* pixels = samples->GetBits();
    const bool fast = index == with_torch;
    for (int j = first_row; j < end_row; ++j) {
      for (int i = first_column; i < end_column; ++i) {
        const float x = m.origin_x + m.step_x * static_cast<float>(i) - static_cast<float>(position.x);
        const float y = m.origin_y + m.step_y * static_cast<float>(j) - static_cast<float>(position.y);
        pixels[(j - first_row) * width + (i - first_column)] =
            owner.pixel_color(image, static_cast<int>(std::round(x)), static_cast<int>(std::round(y)), fast);
      }
    }
    samples->NoteBitsChanged();
    CacheEntry& entry = by_position[{position.x, position.y}];
    entry.samples = std::move(samples);
    entry.first_column = first_column;
    entry.first_row = first_row;
    return &entry;
  }

  std::uint32_t fast_sample(Kite::MemoryImage& image, int x, int y) {
    const ProfileScope scope("fast");
    const int width = image.GetWidth(), height = image.GetHeight();
    // covered() admits a point exactly on the far edge: a picture 30 wide placed at 20 reaches the
    // point at 50, where x is 30, and the last pixel, 29, is read instead.
    if (x == width) x = width - 1;
    if (y == height) y = height - 1;
    if (x < 0 || y < 0 || x >= width || y >= height) return 0;
    return image.GetBits()[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)];
  }

  // Each channel's mean over the box of one step around the point.
  std::uint32_t averaged_sample(Kite::MemoryImage& image, int x, int y) {
    const ProfileScope scope("slow");
    const math::Point2<int>& step = sampling_step;
    // The box is cut at the picture's edges: with step 10, x = 3 would span -2 to 8 and becomes 0
    // to 8.
    const int left = std::max(x - step.x / 2, 0), top = std::max(y - step.y / 2, 0);
    const int right = std::min(x - step.x / 2 + step.x, image.GetWidth());
    const int bottom = std::min(y - step.y / 2 + step.y, image.GetHeight());
    if (left >= right || top >= bottom) return 0;
    const std::uint32_t* pixels = image.GetBits();
    std::array<std::uint64_t, 4> sums{};
    for (int row = top; row < bottom; ++row) {
      for (int column = left; column < right; ++column) {
        const std::uint32_t pixel =
            pixels[static_cast<std::size_t>(row) * static_cast<std::size_t>(image.GetWidth()) + static_cast<std::size_t>(column)];
        for (int c = 0; c < 4; ++c) sums[static_cast<std::size_t>(c)] += channel_of(pixel, 8 * c);
      }
    }
    // Counts only the pixels inside the cut box, so samples at an edge are not dimmed by the part
    // cut off.
    const std::uint64_t count = static_cast<std::uint64_t>(right - left) * static_cast<std::uint64_t>(bottom - top);
    std::uint32_t mean = 0;
    for (int c = 0; c < 4; ++c) mean |= static_cast<std::uint32_t>(sums[static_cast<std::size_t>(c)] / count) << (8 * c);
    return mean;
  }
};

DrawingByMesh::DrawingByMesh() : impl_(std::make_unique<Impl>()) {}

DrawingByMesh::~DrawingByMesh() = default;

// The stored step is the one asked for, not the fallback, so repeating an unusable step counts as
// unchanged. A real change starts over with white meshes and an empty cache.
void DrawingByMesh::set(const Kite::Rect& rect, const math::Point2<int>& mesh_step) {
  if (impl_->laid_out && rect == impl_->rect && mesh_step == impl_->mesh_step) return;
  impl_->rect = rect;
  impl_->mesh_step = mesh_step;
  impl_->lay_out();
}

void DrawingByMesh::blt(int mesh, Kite::MemoryImage& image, const math::Point2<int>& position,
                        const Kite::Color& color, bool mirrored, int draw_mode) {
  const ProfileScope scope("DrawingByMesh::blt()");
  if (!impl_->laid_out || image.mFilePath.empty() || image.GetBits() == nullptr) return;
  Impl::CacheEntry* entry = impl_->sample(*this, mesh, image, position);
  if (entry == nullptr) return;
  Impl::Mesh& target = impl_->mesh(mesh);
  // Entry and mesh get the same number; update_cache() keeps the entry until the mesh is written
  // at a later one.
  entry->drawn[static_cast<std::size_t>(mesh)] = target.written = impl_->counter;
  Kite::MemoryImage& samples = *entry->samples;
  const Kite::Rect source(0, 0, samples.GetWidth(), samples.GetHeight());
  // Samples are taken unmirrored and flipped only here, so one cache entry serves both directions.
  if (mirrored)
    target.vertex_image->BltMirror(&samples, entry->first_column, entry->first_row, source, color, draw_mode);
  else
    target.vertex_image->Blt(&samples, entry->first_column, entry->first_row, source, color, draw_mode);
}

// Replaces the whole vertex image of to_mesh, so anything meant for that mesh alone has to be
// blitted after the copy.
void DrawingByMesh::copy_darkening(int to_mesh, int from_mesh) {
  const ProfileScope scope("DrawingByMesh::copy_darkening()");
  if (!impl_->laid_out) return;
  Impl::Mesh& to = impl_->mesh(to_mesh);
  Kite::MemoryImage& from = *impl_->mesh(from_mesh).vertex_image;
  to.written = impl_->counter;
  to.vertex_image->SetBits(from.GetBits(), from.GetWidth(), from.GetHeight(), true);
}

void DrawingByMesh::draw(Kite::Graphics& g, int mesh) {
  const ProfileScope scope("DrawingByMesh::draw()");
  if (!impl_->laid_out) return;
  Impl::Mesh& m = impl_->mesh(mesh);
  if (m.written != m.applied) {
    m.apply_vertex_image();
    m.applied = m.written;
  }
  {
    const ProfileScope triangles_scope("DrawTrianglesTex");
    m.write_changes_into_triangles();
    const int mode = g.GetDrawMode();
    g.SetDrawMode(multiply_mode);
    g.DrawTrianglesTex(impl_->texture.get(), m.triangles.get(), m.triangle_count);
    g.SetDrawMode(mode);
  }
  update_cache();
  // Gives the next writes a new number. Without it, a mesh written and applied at 5 would be
  // written at 5 again, and draw() would miss the change.
  ++impl_->counter;
}

std::uint32_t DrawingByMesh::pixel_color(Kite::MemoryImage& image, int x, int y, bool fast) {
  const ProfileScope scope("DrawingByMesh::pixel_color()");
  if (image.GetBits() == nullptr) return 0;
  return fast ? impl_->fast_sample(image, x, y) : impl_->averaged_sample(image, x, y);
}

void DrawingByMesh::update_cache() {
  const ProfileScope scope("DrawingByMesh::update_cache()");
  for (auto& [path, by_position] : impl_->cache) {
    std::erase_if(by_position, [this](const auto& item) {
      const Impl::CacheEntry& entry = item.second;
      // With mesh 0 last written at 7 and mesh 1 at 6, an entry stamped 6 for mesh 0 alone goes,
      // while one stamped 6 for mesh 1 stays. A mesh not written again keeps its number and so its
      // samples.
      return entry.drawn[0] != impl_->meshes[0].written && entry.drawn[1] != impl_->meshes[1].written;
    });
  }
}

bool DrawingByMesh::is_laid_out() const { return impl_->laid_out; }
// Both meshes share one layout, so the first answers for both. The value is 0 before the first
// layout and is kept when an empty rectangle follows.
int DrawingByMesh::columns() const { return impl_->meshes[0].columns; }
int DrawingByMesh::rows() const { return impl_->meshes[0].rows; }
float DrawingByMesh::step_x() const { return impl_->meshes[0].step_x; }
float DrawingByMesh::step_y() const { return impl_->meshes[0].step_y; }
int DrawingByMesh::triangle_count() const { return impl_->meshes[0].triangle_count; }

const Kite::TriVertex (*DrawingByMesh::triangles(int mesh) const)[3] { return impl_->mesh(mesh).triangles.get(); }

// Follows draw(), not blt(): a freshly blitted colour shows here only once the mesh is drawn. The
// point must lie inside a laid-out grid, as nothing is checked.
std::uint32_t DrawingByMesh::vertex_color(int mesh, int column, int row) const {
  const Impl::Mesh& m = impl_->mesh(mesh);
  return m.vertex_colors[static_cast<std::size_t>(m.point_index(column, row))];
}

Kite::MemoryImage* DrawingByMesh::vertex_image(int mesh) const { return impl_->mesh(mesh).vertex_image.get(); }

int DrawingByMesh::cached_samples() const {
  int count = 0;
  for (const auto& [path, by_position] : impl_->cache) count += static_cast<int>(by_position.size());
  return count;
}

}  // namespace corva::tidewell::gui
