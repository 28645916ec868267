#include <algorithm>
#include <limits>
#include <memory>

#include "animation/Animation.hpp"
#include "animation/Camera.hpp"
#include "animation/Object.hpp"
#include "corva/ProfileScope.hpp"
#include "corva/math/Matrix3.hpp"
#include "engine/Truncate.hpp"

namespace corva::kite::a3d {

namespace {

constexpr float half_pixel = 0.5f;
constexpr float lowest_depth = -1000000.0f;
// Sprites stand up: a quarter turn about x.
constexpr float quarter_turn = 1.5707964f;
constexpr std::uint32_t opaque_white = 0xFFFFFFFF;
// A box as dimensions starts it, and the one it gives without chunks.
constexpr math::Rectangle2<float> empty_box{9999999.0f, 9999999.0f, -999999.0f, -999999.0f};
constexpr math::Rectangle2<float> no_box{0.0f, 0.0f, 0.0f, 0.0f};
// Beyond any coordinate: the box of one object before its first point.
constexpr float no_point = std::numeric_limits<float>::max();

// What an object draws: mesh, morph or sprite quad, in model space.
class ChunkVertices {
 public:
  explicit ChunkVertices(std::vector<Kite::TriVertex>& vertices) : vertices_(vertices) {}

  // Room for the vertices to come, taken at once: a chunk is built anew
  // every frame.
  void reserve(std::size_t count) { vertices_.reserve(count); }

  void add(const MeshVertex& vertex) { add(vertex.position, vertex.u, vertex.v, vertex.color); }

  void add(const math::Vector3<float>& position, float u, float v, std::uint32_t color) {
    Kite::TriVertex vertex;
    vertex.x = position.x;
    vertex.y = position.y;
    vertex.z = position.z;
    vertex.rhw = 1.0f;
    vertex.u = u;
    vertex.v = v;
    vertex.u2 = u;
    vertex.v2 = v;
    vertex.color = color;
    vertices_.push_back(vertex);
  }

 private:
  std::vector<Kite::TriVertex>& vertices_;
};

// Each of the four channels blended on its own, so no channel carries into
// the next.
std::uint32_t blend_color(std::uint32_t first, std::uint32_t second, float ratio) {
  std::uint32_t blended = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    const float a = static_cast<float>((first >> shift) & 0xFF);
    const float b = static_cast<float>((second >> shift) & 0xFF);
    const auto channel = static_cast<std::uint32_t>(Kite::TruncateToInt(a + ratio * (b - a))) & 0xFF;
    blended |= channel << shift;
  }
  return blended;
}

template <class Out>
void add_mesh(const Mesh& mesh, Out& out) {
  out.reserve(mesh.indices.size());
  for (const std::uint16_t index : mesh.indices) out.add(mesh.vertices[index]);
}

template <class Out>
void add_morph(const MeshMorph& morph, Out& out) {
  const MeshMorph::Blend blend = morph.blend_at_morph_time();
  if (blend.first < 0) return;
  const MeshMorph::Frame& first = morph.frames[static_cast<std::size_t>(blend.first)];
  out.reserve(morph.indices.size());
  if (blend.second < 0) {
    for (const std::uint16_t index : morph.indices) out.add(first[index]);
    return;
  }
  const MeshMorph::Frame& second = morph.frames[static_cast<std::size_t>(blend.second)];
  const float r = blend.ratio;
  for (const std::uint16_t index : morph.indices) {
    const MeshVertex& a = first[index];
    const MeshVertex& b = second[index];
    out.add(math::lerp(a.position, b.position, r), a.u * (1.0f - r) + b.u * r, a.v * (1.0f - r) + b.v * r,
            blend_color(a.color, b.color, r));
  }
}

// The quad of the map's current frame (its index cut to the frames there
// are), or of its whole current image for a map without frame sizes.
template <class Out>
void add_sprite(const Map& map, std::uint32_t color, Out& out) {
  const MapFrame* frame = nullptr;
  const Kite::Image* image = map.image().get();
  if (!map.frames.empty()) {
    const auto last = static_cast<std::int32_t>(map.frames.size()) - 1;
    const auto index = static_cast<std::size_t>(std::clamp(map.frame_index(), 0, last));
    frame = &map.frames[index];
    if (index < map.images().size() && map.images()[index]) image = map.images()[index].get();
  }
  float left, top, right, bottom;
  float uv[4] = {0.0f, 0.0f, 1.0f, 1.0f};
  if (frame && (frame->source_size[0] != 0 || frame->source_size[1] != 0)) {
    left = static_cast<float>(frame->offset[0]) - static_cast<float>(frame->source_size[0]) * 0.5f;
    top = static_cast<float>(frame->offset[1]) - static_cast<float>(frame->source_size[1]) * 0.5f;
    right = left + static_cast<float>(frame->rect[2] - frame->rect[0]);
    bottom = top + static_cast<float>(frame->rect[3] - frame->rect[1]);
    std::copy(std::begin(frame->uv_rect), std::end(frame->uv_rect), uv);
  } else {
    const float width = image ? static_cast<float>(image->GetWidth()) : 0.0f;
    const float height = image ? static_cast<float>(image->GetHeight()) : 0.0f;
    left = -width * 0.5f;
    top = -height * 0.5f;
    right = left + width;
    bottom = top + height;
  }
  out.add({left, -top, 0.0f}, uv[0], uv[1], color);
  out.add({right, -top, 0.0f}, uv[2], uv[1], color);
  out.add({left, -bottom, 0.0f}, uv[0], uv[3], color);
  out.add({right, -bottom, 0.0f}, uv[2], uv[3], color);
  out.add({left, -bottom, 0.0f}, uv[0], uv[3], color);
  out.add({right, -top, 0.0f}, uv[2], uv[1], color);
}

// The pivot turned a quarter about x: a sprite's place in the world.
math::Matrix4 sprite_pivot(const Object& object) {
  math::Matrix4 pivot = object.transformation.pivot();
  pivot.rotate3(math::Matrix3::rotation(math::Vector3<float>(quarter_turn, 0.0f, 0.0f)));
  return pivot;
}

math::Matrix4 camera_projection(const Camera& camera) {
  const float* v = camera.viewport;
  return camera.view * math::Matrix4::diagonal(-1.0f, 1.0f, -1.0f, 1.0f) * camera.projection *
         math::Matrix4::viewport(v[0], v[1], v[2] - v[0], v[3] - v[1], 0.0f, 1.0f);
}

// An object's model space in the animation's 2-D space: through the camera,
// or with y flipped without one; a sprite stood up on its pivot first.
math::Matrix4 chunk_placement(const Object& object, const Camera* camera) {
  math::Matrix4 placement = object.world_matrix();
  placement.multiply(camera ? camera_projection(*camera) : math::Matrix4::diagonal(1.0f, -1.0f, -1.0f, 1.0f));
  if (object.render_mode == Object::sprite) placement = sprite_pivot(object) * placement;
  return placement;
}

// What an object draws, in model space, to whatever takes the vertices.
template <class Out>
void add_geometry(const Object& object, Out& out) {
  if (object.render_mode == Object::static_mesh && !object.mesh.indices.empty()) {
    add_mesh(object.mesh, out);
  } else if (object.render_mode == Object::morph_mesh && !object.morph.indices.empty()) {
    add_morph(object.morph, out);
  } else if (object.render_mode == Object::sprite) {
    add_sprite(object.material.map, opaque_white, out);
  }
}

// A model-space point placed in the 2-D space (divided by w through a
// camera, half a pixel up and left), with the depth it gives its chunk.
struct PlacedPoint {
  float x, y, z, rhw, depth;
};

PlacedPoint place_point(const math::Matrix4& placement, bool through_camera, float x, float y, float z) {
  const math::Vector4<float> p = placement.transform(math::Vector4<float>(x, y, z, 1.0f));
  const float k = through_camera ? 1.0f / p.w : 1.0f;
  return {p.x * k - half_pixel, p.y * k - half_pixel, p.z * k, through_camera ? -k : 1.0f,
          through_camera ? -p.w : -(p.z * k)};
}

// The box of one object's placed points, without the chunk: what a box
// needs costs a fraction of what drawing needs.
class PlacedBox {
 public:
  PlacedBox(const math::Matrix4& placement, bool through_camera)
      : placement_(placement), through_camera_(through_camera) {}

  void reserve(std::size_t) {}
  void add(const MeshVertex& vertex) { add(vertex.position, 0.0f, 0.0f, 0); }
  void add(const math::Vector3<float>& position, float, float, std::uint32_t) {
    const PlacedPoint point = place_point(placement_, through_camera_, position.x, position.y, position.z);
    box_.extend({point.x, point.y});
    depth_ = std::max(depth_, point.depth);
  }

  // Its chunk would be left out: wholly behind the camera.
  bool hidden() const { return through_camera_ && depth_ < 0.0f; }
  // Extends into as each point taken would, edge by edge: a point whose x
  // is not a number still counts by its y.
  void extend(math::Rectangle2<float>& into) const {
    into.left = std::min(into.left, box_.left);
    into.top = std::min(into.top, box_.top);
    into.right = std::max(into.right, box_.right);
    into.bottom = std::max(into.bottom, box_.bottom);
  }

 private:
  math::Matrix4 placement_;
  bool through_camera_;
  math::Rectangle2<float> box_{no_point, no_point, -no_point, -no_point};
  float depth_ = lowest_depth;
};

// Only a visible object with a texture and some opacity gets a chunk.
bool drawable(const Object& object) {
  return object.material.map.image() && object.material.alpha > 0.0f && object.visibility > 0.0f;
}

// The morph's centre between the frames of its blend, as its vertices are.
math::Vector3<float> morph_center(const MeshMorph& morph) {
  const MeshMorph::Blend blend = morph.blend_at_morph_time();
  const auto center = [&morph](std::int32_t frame) {
    return frame >= 0 && static_cast<std::size_t>(frame) < morph.centers.size()
               ? morph.centers[static_cast<std::size_t>(frame)]
               : math::Vector3<float>();
  };
  if (blend.second < 0) return center(blend.first);
  return math::lerp(center(blend.first), center(blend.second), blend.ratio);
}

math::Vector4<float> texture_point(const Map& map, float u, float v) {
  return map.texture_matrix().transform(math::Vector4<float>(u, v, 1.0f, 1.0f));
}

// Most maps never move their texture: through the identity every u and v
// comes out as it went in, so the per-vertex product is skipped.
bool moves_texture(const Map& map) {
  const math::Matrix4 identity = math::Matrix4::identity();
  return !std::equal(std::begin(map.texture_matrix().m), std::end(map.texture_matrix().m), std::begin(identity.m));
}

// The chunks of the last build that no caller holds any more, handed out
// again so that a build refills their vertex storage instead of allocating
// it: characters' chunks are rebuilt every frame.
class SpareChunks {
 public:
  explicit SpareChunks(Animation::RenderChunks& chunks) : spare_(std::move(chunks)), next_(spare_.begin()) {
    chunks.clear();
  }

  std::shared_ptr<Animation::RenderChunk> take() {
    while (next_ != spare_.end()) {
      std::shared_ptr<Animation::RenderChunk>& chunk = *next_++;
      if (chunk.use_count() == 1) return std::move(chunk);
    }
    return std::make_shared<Animation::RenderChunk>();
  }

 private:
  Animation::RenderChunks spare_;
  Animation::RenderChunks::iterator next_;
};

math::Rectangle2<float> box_of(const Animation::RenderChunks& chunks) {
  if (chunks.empty()) return no_box;
  math::Rectangle2<float> box = empty_box;
  for (const auto& chunk : chunks)
    for (const Kite::TriVertex& vertex : chunk->vertices) box.extend({vertex.x, vertex.y});
  return box;
}

}  // namespace

bool Animation::build_chunk(const Object& object, RenderChunk& chunk) const {
  const Material& material = object.material;
  chunk.material = &material;
  chunk.depth = lowest_depth;
  chunk.alpha = material.alpha * object.visibility;
  chunk.vertices.clear();
  ChunkVertices out(chunk.vertices);
  const math::Matrix4 placement = chunk_placement(object, camera_);
  add_geometry(object, out);
  const bool second_map = material.second_map.in_use();
  const bool moves_first = moves_texture(material.map);
  const bool moves_second = second_map && moves_texture(material.second_map);
  for (Kite::TriVertex& vertex : chunk.vertices) {
    const PlacedPoint point = place_point(placement, camera_ != nullptr, vertex.x, vertex.y, vertex.z);
    vertex.x = point.x;
    vertex.y = point.y;
    vertex.z = point.z;
    vertex.rhw = point.rhw;
    chunk.depth = std::max(chunk.depth, point.depth);
    const float u = vertex.u;
    const float v = vertex.v;
    if (moves_first) {
      const math::Vector4<float> first = texture_point(material.map, u, v);
      vertex.u = first.x;
      vertex.v = first.y;
    }
    if (moves_second) {
      const math::Vector4<float> second = texture_point(material.second_map, u, v);
      vertex.u2 = second.x;
      vertex.v2 = second.y;
    } else if (second_map) {
      vertex.u2 = u;
      vertex.v2 = v;
    }
  }
  // Wholly behind the camera: nothing to see.
  return !(camera_ && chunk.depth < 0.0f);
}

const Animation::RenderChunks& Animation::get_render_chunks(float t) {
  ProfileScope scope("a3d::Animation::get_render_chunks");
  if (t == chunks_time_) return chunks_;
  set_time(t);
  chunks_time_ = t;
  SpareChunks spare(chunks_);
  chunks_.reserve(objects_.size());
  std::shared_ptr<RenderChunk> chunk;
  for (const auto& object : objects_) {
    if (!drawable(*object)) continue;
    if (!chunk) chunk = spare.take();
    if (!build_chunk(*object, *chunk)) continue;
    chunks_.push_back(std::move(chunk));
  }
  // A chunk dropped last stays as the one empty entry.
  if (chunk) chunks_.push_back(std::make_shared<RenderChunk>());
  std::stable_sort(chunks_.begin(), chunks_.end(),
                   [](const auto& a, const auto& b) { return a->depth > b->depth; });
  return chunks_;
}

float Animation::object_depth(const Object& object, const math::Vector3<float>& point, const math::Matrix4& world,
                              float t) {
  math::Matrix4 placement = world;
  math::Vector3<float> at = point;
  if (!object.sort_reference.empty() && named_placement(object.sort_reference, t, placement)) at = {};
  const math::Vector3<float> seen = view_matrix_.transform_point(placement.transform_point(at));
  return static_cast<float>(object.sort_bias) + seen.z;
}

void Animation::build_chunk_ut(const Object& object, RenderChunkUT& chunk) const {
  const Material& material = object.material;
  chunk.material = &material;
  chunk.object = &object;
  chunk.world = object.world_matrix();
  chunk.texture_matrix = &material.map.texture_matrix();
  chunk.texture_matrix2 = &material.second_map.texture_matrix();
  chunk.alpha = material.alpha * object.visibility;
  chunk.vertices.clear();
  ChunkVertices out(chunk.vertices);
  if (object.render_mode == Object::sprite) {
    chunk.world = sprite_pivot(object) * chunk.world;
    add_sprite(material.map, 0, out);
  } else if (object.render_mode == Object::static_mesh && !object.mesh.indices.empty()) {
    add_mesh(object.mesh, out);
  } else if (object.render_mode == Object::morph_mesh && !object.morph.indices.empty()) {
    add_morph(object.morph, out);
  }
}

const Animation::RenderChunksUT& Animation::get_render_chunks_ut(float t, const math::Matrix4& view) {
  ProfileScope scope("a3d::Animation::get_render_chunks_ut");
  if (t == chunks_ut_time_ && view == view_matrix_) return chunks_ut_;
  view_matrix_ = view;
  set_time(t);
  chunks_ut_time_ = t;
  chunks_ut_.clear();
  for (const auto& object : objects_) {
    if (!drawable(*object)) continue;
    auto chunk = std::make_shared<RenderChunkUT>();
    build_chunk_ut(*object, *chunk);
    if (object->render_mode == Object::sprite)
      chunk->depth = object_depth(*object, {}, chunk->world, t);
    else if (object->render_mode == Object::static_mesh && !chunk->vertices.empty())
      chunk->depth = object_depth(*object, object->mesh.center, chunk->world, t);
    else if (object->render_mode == Object::morph_mesh && !chunk->vertices.empty())
      chunk->depth = object_depth(*object, morph_center(object->morph), chunk->world, t);
    chunks_ut_.push_back(std::move(chunk));
  }
  std::stable_sort(chunks_ut_.begin(), chunks_ut_.end(),
                   [](const auto& a, const auto& b) { return a->depth > b->depth; });
  return chunks_ut_;
}

// From the chunks at t when they are built already; else from the points
// alone, placed as the chunks would hold them: characters ask for their box
// at every logic step, drawn or not, and the chunks cost several times more.
math::Rectangle2<float> Animation::dimensions(float t) {
  ProfileScope scope("a3d::Animation::dimensions");
  if (t == chunks_time_) return box_of(chunks_);
  set_time(t);
  bool any_drawable = false;
  math::Rectangle2<float> box = empty_box;
  for (const auto& object : objects_) {
    if (!drawable(*object)) continue;
    any_drawable = true;
    PlacedBox placed(chunk_placement(*object, camera_), camera_ != nullptr);
    add_geometry(*object, placed);
    if (!placed.hidden()) placed.extend(box);
  }
  return any_drawable ? box : no_box;
}

}  // namespace corva::kite::a3d
