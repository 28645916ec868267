#pragma once

#include <cstdint>
#include <memory>

#include "corva/math/Point2.hpp"
#include "engine/Color.hpp"
#include "engine/Rect.hpp"

namespace Kite {
class Graphics;
class MemoryImage;
struct TriVertex;
}  // namespace Kite

namespace corva::tidewell::gui {

// The darkness of the 3-D display at the points of a coarse grid: two meshes
// (0 without the torch, 1 with it) whose grid points carry one colour each,
// drawn as white triangles in the multiply draw mode, so that the screen is
// multiplied by the colours interpolated across each triangle. Pictures are
// sampled at the grid points once per picture and position (kept in a cache
// while they are drawn into a mesh every frame) and blitted into a mesh's
// vertex image, one pixel per grid point.
class DrawingByMesh {
 public:
  static constexpr int without_torch = 0;
  static constexpr int with_torch = 1;

  DrawingByMesh();
  ~DrawingByMesh();
  DrawingByMesh(const DrawingByMesh&) = delete;
  DrawingByMesh& operator=(const DrawingByMesh&) = delete;

  // Lays the meshes out over the rectangle with one grid point per step
  // (at least 2 by 2 points); nothing changes when both are as stored. A
  // step below 1 falls back to 10 pixels, and an empty rectangle lays out
  // nothing, so that no division by zero is reached.
  void set(const Kite::Rect& rect, const math::Point2<int>& mesh_step);
  // Samples the image at the grid points it covers when placed at the
  // position (fast for mesh 1, averaged over a step for mesh 0) and blits the
  // samples into the mesh's vertex image in the colour and draw mode.
  void blt(int mesh, Kite::MemoryImage& image, const math::Point2<int>& position, const Kite::Color& color,
           bool mirrored, int draw_mode);
  void copy_darkening(int to_mesh, int from_mesh);
  // Applies what was written into the mesh's vertex image, multiplies the
  // screen by the mesh, then drops the samples neither mesh used since its
  // last write.
  void draw(Kite::Graphics& g, int mesh);
  std::uint32_t pixel_color(Kite::MemoryImage& image, int x, int y, bool fast);
  void update_cache();

  // What a layout made, for the owner's checks and the tests.
  bool is_laid_out() const;
  int columns() const;
  int rows() const;
  float step_x() const;
  float step_y() const;
  int triangle_count() const;
  const Kite::TriVertex (*triangles(int mesh) const)[3];
  // The colour a grid point carries into the triangles at the last draw.
  std::uint32_t vertex_color(int mesh, int column, int row) const;
  // The mesh's vertex image (columns by rows), or null before a layout.
  Kite::MemoryImage* vertex_image(int mesh) const;
  int cached_samples() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace corva::tidewell::gui
