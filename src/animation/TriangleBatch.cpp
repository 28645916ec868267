/*
 * Copies triangles, moved by a placement matrix, into a static buffer and draws them together
 * while their state stays the same. add() flushes a batch that the new chunk cannot join, and
 * grows a bounding box from which flush() tells whether the batch touches the destination image.
 * The last batch stays pending until the caller calls flush(). As all instances share the buffer,
 * only one may be gathering at a time.
 */
#include "animation/TriangleBatch.hpp"

#include <algorithm>
#include <array>

#include "corva/ProfileScope.hpp"
#include "corva/math/Matrix4.hpp"
#include "engine/Graphics.hpp"

namespace corva::kite::a3d {

namespace {

// The empty box is inverted, so the first vertex sets all four sides: (10, 20) gives 10, 20, 10,
// 20.
constexpr float box_start = 1000000.0f;

// Clearing the lowest set bit leaves 0 only for a power of two: 64 & 63 is 0, but 96 & 95 is 64.
bool power_of_two(int value) { return value > 0 && (value & (value - 1)) == 0; }

std::array<Kite::TriVertex, TriangleBatch::max_triangles * 3>& buffer() {
  static std::array<Kite::TriVertex, TriangleBatch::max_triangles * 3> vertices{};
  return vertices;
}

}  // namespace

bool BatchState::operator==(const BatchState& other) const {
  return color.red == other.color.red && color.green == other.color.green && color.blue == other.color.blue &&
         color.alpha == other.color.alpha && draw_mode == other.draw_mode && two_sided == other.two_sided &&
         texture == other.texture && second_texture == other.second_texture &&
         std::equal(std::begin(wrap), std::end(wrap), std::begin(other.wrap));
}

void apply_batch_state(Kite::Graphics& g, const BatchState& state) {
  g.SetColor(state.color);
  g.SetDrawMode(state.draw_mode);
  g.SetNoCulling(state.two_sided);
  g.SetWrapU0(state.wrap[0]);
  g.SetWrapV0(state.wrap[1]);
  g.SetWrapU1(state.wrap[2]);
  g.SetWrapV1(state.wrap[3]);
  g.SetLinkedTexture(state.second_texture);
}

TriangleBatch::TriangleBatch(Kite::Graphics& graphics)
    : graphics_(graphics), box_{box_start, box_start, -box_start, -box_start} {}

// Only textures of power-of-two sides repeat the same on every display, so
// only they may share a call; the wrap flags are part of the state too, as a
// batch is drawn with one set of them.
bool TriangleBatch::joins(const BatchState& state, int triangles) const {
  // state_.texture is null until add() has stored a state, so this is asked only when triangles
  // are pending. A batch of 1000 still takes 4000 more; one of 1001 takes none.
  return power_of_two(state_.texture->GetWidth()) && power_of_two(state_.texture->GetHeight()) &&
         state == state_ && triangles_ <= joinable_triangles && triangles_ + triangles <= max_triangles;
}

void TriangleBatch::add(const BatchState& state, const Kite::TriVertex* vertices, int triangles,
                        const math::Matrix4& placement) {
  // Must come before state_ is replaced, since flush() draws the pending triangles with it.
  if (triangles_ > 0 && !joins(state, triangles)) flush();
  state_ = state;
  ProfileScope scope("a3d::Animation::render.copy_triangles");
  auto& out = buffer();
  const float tx = graphics_.mTransX;
  const float ty = graphics_.mTransY;
  // From an empty batch, 12000 triangles go in as 5000, 5000 and 2000; the first two pieces are
  // drawn here and the last stays pending.
  for (int copied = 0; copied < triangles;) {
    if (triangles_ == max_triangles) flush();
    const int piece = std::min(triangles - copied, max_triangles - triangles_);
    const Kite::TriVertex* from = vertices + copied * 3;
    Kite::TriVertex* to = out.data() + triangles_ * 3;
    for (int i = 0; i < piece * 3; ++i) {
      to[i] = from[i];
      const math::Vector4<float> p = placement.transform(math::Vector4<float>(from[i].x, from[i].y, 0.0f, 1.0f));
      to[i].x = p.x;
      to[i].y = p.y;
      // The context's translation enters the box alone; the buffered vertices stay without it.
      grow_box(p.x + tx, p.y + ty);
    }
    triangles_ += piece;
    copied += piece;
  }
}

void TriangleBatch::grow_box(float x, float y) {
  box_[0] = std::min(box_[0], x);
  box_[1] = std::min(box_[1], y);
  box_[2] = std::max(box_[2], x);
  box_[3] = std::max(box_[3], y);
}

void TriangleBatch::flush() {
  const Kite::Image& destination = *graphics_.mDestImage;
  const bool on_image = box_[2] >= 0.0f && box_[3] >= 0.0f && box_[0] <= static_cast<float>(destination.mWidth) &&
                        box_[1] <= static_cast<float>(destination.mHeight);
  if (triangles_ > 0 && on_image) {
    ProfileScope scope("a3d::Animation::render.DrawTrianglesTex");
    apply_batch_state(graphics_, state_);
    graphics_.DrawTrianglesTex(state_.texture, reinterpret_cast<const Kite::TriVertex(*)[3]>(buffer().data()),
                               triangles_);
    // Keeps the second texture from carrying over into later drawing on this context.
    graphics_.SetLinkedTexture(nullptr);
  }
  // Reached by skipped batches too, so off-image triangles are dropped.
  triangles_ = 0;
  std::fill(std::begin(box_), std::begin(box_) + 2, box_start);
  std::fill(std::begin(box_) + 2, std::end(box_), -box_start);
}

}  // namespace corva::kite::a3d
