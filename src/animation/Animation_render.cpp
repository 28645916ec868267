/*
 * Draws an animation at a given time through a drawing context, on one of two paths. One path
 * takes chunks of vertices and hands them with the placement to a triangle batch; the other gives
 * the context world, view and projection matrices and draws each chunk with them. Both skip chunks
 * by the same tests and tint them by the same rule, and both hold a guard object that puts the
 * context's state back on return. The pixel query reuses the first path on a small image of its
 * own.
 */
#include <algorithm>

#include "animation/Animation.hpp"
#include "animation/Camera.hpp"
#include "animation/Material.hpp"
#include "animation/Object.hpp"
#include "animation/TriangleBatch.hpp"
#include "corva/ProfileScope.hpp"
#include "corva/math/view_matrices.hpp"
#include "engine/Graphics.hpp"
#include "engine/ImageHost.hpp"
#include "engine/MemoryImage.hpp"
#include "engine/Truncate.hpp"

namespace corva::kite::a3d {

namespace {

// The drawing context's state that drawing an animation changes, put back
// as it was when the drawing ends.
class SavedDrawingState {
 public:
  // Must be constructed before the first change to the context, since it records the values it
  // finds at that moment.
  explicit SavedDrawingState(Kite::Graphics& g)
      : g_(g),
        draw_mode_(g.GetDrawMode()),
        colorize_(g.GetColorizeImages()),
        two_sided_(g.GetNoCulling()),
        wrap_{g.GetWrapU0(), g.GetWrapV0(), g.GetWrapU1(), g.GetWrapV1()},
        fog_(g.GetFog()),
        fog_density_(g.GetFogDensity()),
        fog_color_(g.GetFogColor()) {}
  // A copy would restore the same state a second time, at the end of its own lifetime.
  SavedDrawingState(const SavedDrawingState&) = delete;
  SavedDrawingState& operator=(const SavedDrawingState&) = delete;
  ~SavedDrawingState() {
    g_.SetDrawMode(draw_mode_);
    g_.SetColorizeImages(colorize_);
    g_.SetNoCulling(two_sided_);
    g_.SetWrapU0(wrap_[0]);
    g_.SetWrapV0(wrap_[1]);
    g_.SetWrapU1(wrap_[2]);
    g_.SetWrapV1(wrap_[3]);
    g_.SetFog(fog_);
    g_.SetFogDensity(fog_density_);
    g_.SetFogColor(fog_color_);
    // The linked texture is not recorded, so it is cleared here instead of being put back.
    g_.SetLinkedTexture(nullptr);
  }

 private:
  // Held by reference, so the context has to outlive the guard.
  Kite::Graphics& g_;
  std::int32_t draw_mode_;
  bool colorize_;
  bool two_sided_;
  // In the order U0, V0, U1, V1, which the constructor and the destructor share.
  bool wrap_[4];
  bool fog_;
  float fog_density_;
  Kite::Color fog_color_;
};

void apply_fog(Kite::Graphics& g, const Fog& fog) {
  g.SetFog(fog.enabled);
  g.SetFogDensity(fog.density);
  g.SetFogColor(fog.color);
}

// A file's diffuse colour may hold any int (any float scaled to a byte):
// held at 0..255 before it scales the caller's.
std::int32_t diffuse_scaled(std::int32_t diffuse, std::int32_t component) {
  // Integer arithmetic, rounded down for a component that is not negative: diffuse 128 and
  // component 200 give 25600 / 255 = 100. A diffuse of 300 counts as 255 and leaves the component
  // as it is. The component itself is not clamped.
  return std::clamp(diffuse, 0, 255) * component / 255;
}

// The tint of one chunk: the material's diffuse colour times the caller's,
// the caller's alpha times the chunk's.
Kite::Color chunk_color(const Material& material, float chunk_alpha, const Kite::Color& color) {
  // A caller's alpha of 200 and a chunk alpha of 0.5 give 200 × 127.5 / 255 = 100. A product below
  // 1 truncates to 0, and the render loops then skip the chunk.
  const std::int32_t alpha =
      Kite::TruncateToInt(static_cast<float>(color.alpha) * (chunk_alpha * 255.0f) / 255.0f);
  const Kite::Color& diffuse = material.diffuse_color;
  return {diffuse_scaled(diffuse.red, color.red), diffuse_scaled(diffuse.green, color.green),
          diffuse_scaled(diffuse.blue, color.blue), alpha};
}

// A filter of -1 lets every material through. Other values are compared with the material's own
// draw mode, even when the caller overrides the mode used for drawing.
bool passes(const Material& material, std::int32_t filter) { return filter == -1 || filter == material.draw_mode; }

// A draw_mode of -1 keeps the material's own mode. The textures are taken as bare pointers, so the
// material's images must stay alive for as long as the state is in use.
BatchState batch_state(const Material& material, const Kite::Color& color, std::int32_t draw_mode) {
  BatchState state;
  state.color = color;
  state.draw_mode = draw_mode != -1 ? draw_mode : material.draw_mode;
  state.two_sided = material.two_sided;
  state.texture = material.map.image().get();
  state.second_texture = material.second_map.image().get();
  state.wrap[0] = material.map.wrap_u;
  state.wrap[1] = material.map.wrap_v;
  state.wrap[2] = material.second_map.wrap_u;
  state.wrap[3] = material.second_map.wrap_v;
  return state;
}

// The null test comes first, so a missing image host simply counts as not accelerated.
bool accelerated() { return Kite::gImageHost != nullptr && Kite::gImageHost->Is3DAccelerated(); }

// What the drawing context's 3-D path places untransformed chunks with when
// the animation has no camera: its own 2-D space, y down, on a 1024 × 768
// orthographic screen.
math::Matrix4 view_without_camera(const math::Matrix4& placement) {
  // Factors apply from left to right, and the placement works between the two flips, in y-down
  // space. With a placement that only moves by 100 in y, a vertex at y = 10 goes to -10, -10.5,
  // 89.5 and then -89.5, which is 89.5 below the top edge at y = 0.
  const math::Matrix4 flip = math::Matrix4::diagonal(1.0f, -1.0f, 1.0f, 1.0f);
  math::Matrix4 half_pixel = math::Matrix4::identity();
  half_pixel.translate({-0.5f, -0.5f, 0.0f});
  // The eye sits over the screen's centre, (512, 384) with y negated by the last flip. It stands
  // back at z = -10000, so geometry with moderately negative z is still in front of it.
  const math::Matrix4 eye = math::look_at({512.0f, -384.0f, -10000.0f}, {512.0f, -384.0f, 0.0f}, {0.0f, 1.0f, 0.0f});
  return flip * half_pixel * placement * flip * eye;
}

math::Matrix4 placement_at(float x, float y, float scale) {
  // Scales z along with x and y, so depth keeps its proportion to the picture.
  math::Matrix4 placement = math::Matrix4::diagonal(scale, scale, scale, 1.0f);
  placement.translate({x, y, 0.0f});
  return placement;
}

}  // namespace

// For both paths, a draw_mode of -1 means each material's own mode and a filter of -1 means all
// materials. The flag hardware_transform_ alone picks the path here.
void Animation::render(Kite::Graphics& g, const math::Matrix4& placement, float t, const Kite::Color& color,
                       std::int32_t draw_mode, std::int32_t filter) {
  ProfileScope scope("a3d::Animation::render");
  if (hardware_transform_)
    render_ut(g, placement, t, color, draw_mode, filter);
  else
    render_t(g, placement, t, color, draw_mode, filter);
}

void Animation::render_t(Kite::Graphics& g, const math::Matrix4& placement, float t, const Kite::Color& color,
                         std::int32_t draw_mode, std::int32_t filter) {
  ProfileScope scope("a3d::Animation::render_t");
  // Declared before the batch, so the state is put back only after the batch is flushed and
  // destroyed.
  SavedDrawingState saved(g);
  g.SetColorizeImages(true);
  apply_fog(g, fog_);
  const RenderChunks& chunks = get_render_chunks(t);
  TriangleBatch batch(g);
  for (const auto& chunk : chunks) {
    // The cheap tests run before the tint is computed; the filter looks at the material's mode,
    // not at draw_mode.
    if (chunk->vertices.empty() || !passes(*chunk->material, filter)) continue;
    const Material& material = *chunk->material;
    const Kite::Color tint = chunk_color(material, chunk->alpha, color);
    // A chunk that would be fully transparent, or whose first map has no image, is not drawn. A
    // missing second image does not matter here.
    if (tint.alpha <= 0 || !material.map.image()) continue;
    // The vertices are a plain triangle list, three to a triangle, hence the division by 3.
    batch.add(batch_state(material, tint, draw_mode), chunk->vertices.data(),
              static_cast<int>(chunk->vertices.size() / 3), placement);
  }
  // Draws what the batch still holds, which has to happen while the fog and colorize settings are
  // in force.
  batch.flush();
}

void Animation::render_ut(Kite::Graphics& g, const math::Matrix4& placement, float t, const Kite::Color& color,
                          std::int32_t draw_mode, std::int32_t filter) {
  ProfileScope scope("a3d::Animation::render_ut");
  if (!accelerated()) render_t(g, placement, t, color, draw_mode, filter);
  SavedDrawingState saved(g);
  g.SetColorizeImages(true);
  const RenderChunksUT& chunks = get_render_chunks_ut(t, camera_ ? camera_->view : math::Matrix4::identity());
  if (camera_) {
    // The placement goes before the camera's view, so it moves the animation in front of the
    // camera, not the finished picture on the screen.
    g.SetViewMatrix((placement * camera_->view).m);
    g.SetProjectionMatrix(camera_->projection.m);
  } else {
    g.SetViewMatrix(view_without_camera(placement).m);
    g.SetProjectionMatrix(math::ortho_matrix(0.0f, 1000000.0f, 1024.0f, 768.0f).m);
  }
  apply_fog(g, fog_);
  for (const auto& chunk : chunks) {
    if (chunk->vertices.empty() || !passes(*chunk->material, filter)) continue;
    const Material& material = *chunk->material;
    const Kite::Color tint = chunk_color(material, chunk->alpha, color);
    if (tint.alpha <= 0 || !material.map.image()) continue;
    const BatchState state = batch_state(material, tint, draw_mode);
    apply_batch_state(g, state);
    // The world matrix differs from chunk to chunk, while view and projection stay as set before
    // the loop.
    g.SetWorldMatrix(chunk->world.m);
    // Both texture matrix pointers are dereferenced without a test, so a chunk with vertices must
    // carry both.
    g.SetTexture0Matrix(chunk->texture_matrix->m);
    g.SetTexture1Matrix(chunk->texture_matrix2->m);
    g.DrawTrianglesTex3D(state.texture, chunk.get(), static_cast<int>(chunk->vertices.size() / 3));
    // Keeps a linked texture from carrying over into the next chunk's drawing.
    g.SetLinkedTexture(nullptr);
  }
}

void Animation::render_at(Kite::Graphics& g, float x, float y, float t, float scale, const Kite::Color& color,
                          std::int32_t draw_mode) {
  render(g, placement_at(x, y, scale), t, color, draw_mode, -1);
}

void Animation::render_at(Kite::Graphics& g, math::Point2<float> at, float t, float scale,
                          const Kite::Color& color, std::int32_t draw_mode) {
  render_at(g, at.x, at.y, t, scale, color, draw_mode);
}

// Drawn into one pixel off screen. The transformed path is taken whatever
// the display, so a hardware-transformed animation is hit where it shows.
std::uint32_t Animation::get_pixel(math::Point2<float> p, float t, float scale) {
  ProfileScope scope("a3d::Animation::get_pixel()");
  const math::Rectangle2<float> box = dimensions(t);
  // An inverted box has no area to hit. Leaving here also spares the image and the drawing for
  // points outside.
  if (box.right < box.left || box.bottom < box.top || !box.contains(p)) return 0;
  Kite::MemoryImage pixel;
  pixel.Create(2, 2);
  // Cleared first, so a point that no triangle covers answers 0.
  pixel.GetBits()[0] = 0;
  Kite::Graphics g(&pixel);
  // Moving by -p brings the queried point to the origin, the pixel read below: at scale 1, (30,
  // 40) lands on (0, 0). Opaque white leaves the materials' own colours and alpha unchanged.
  render_t(g, placement_at(-p.x, -p.y, scale), t, Kite::Color(255, 255, 255, 255), -1, -1);
  return pixel.GetBits()[0];
}

}  // namespace corva::kite::a3d
