#pragma once

#include <cstdint>

#include "engine/Color.hpp"
#include "engine/Image.hpp"

namespace Kite {
class Graphics;
}

namespace corva::math {
struct Matrix4;
}

namespace corva::kite::a3d {

// What one batch of triangles is drawn with: every field must be equal for
// two chunks to share a draw call.
struct BatchState {
  Kite::Color color;
  std::int32_t draw_mode = 0;
  bool two_sided = false;
  Kite::Image* texture = nullptr;
  Kite::Image* second_texture = nullptr;
  bool wrap[4] = {true, true, true, true};  // u and v of the first texture, then of the second

  bool operator==(const BatchState& other) const;
};

// Sets the drawing context's colour, draw mode, culling, wrap flags and
// second texture from the state.
void apply_batch_state(Kite::Graphics& g, const BatchState& state);

// Gathers consecutive screen-space triangles of equal drawing state into one
// fixed buffer and hands each full or finished batch to the drawing context
// in one call; batches wholly off the destination image are not drawn. The
// buffer is one for the process: drawing is main-thread only.
class TriangleBatch {
 public:
  static constexpr int max_triangles = 5000;
  // A batch this large takes no further chunk, so draw calls stay short.
  static constexpr int joinable_triangles = 1000;

  explicit TriangleBatch(Kite::Graphics& graphics);
  TriangleBatch(const TriangleBatch&) = delete;
  TriangleBatch& operator=(const TriangleBatch&) = delete;

  // Appends the triangles, their x and y moved by the placement; a chunk
  // that does not fit is drawn in pieces of at most max_triangles.
  void add(const BatchState& state, const Kite::TriVertex* vertices, int triangles,
           const math::Matrix4& placement);
  // Draws what is gathered, then empties the batch.
  void flush();

 private:
  bool joins(const BatchState& state, int triangles) const;
  void grow_box(float x, float y);

  Kite::Graphics& graphics_;
  BatchState state_;
  int triangles_ = 0;
  float box_[4];
};

}  // namespace corva::kite::a3d
