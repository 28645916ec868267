/*
 * Writes and reads meshes and mesh morphs, whose vertices, indices and centres make up long lists.
 * Writing goes value by value, while reading decodes whole blocks through read_packed_list, so the
 * byte offsets in the decoders must match the order in which the writers emit the fields. The
 * version at the head of a record selects the index width and tells whether centres are stored;
 * when they are not, they are computed from the vertices.
 */
#include <algorithm>

#include "animation/Mesh.hpp"
#include "animation/MeshMorph.hpp"
#include "animation/a3d_records.hpp"
#include "animation/key_values.hpp"
#include "animation/packed_lists.hpp"
#include "corva/io/OStream.hpp"

namespace corva::kite::a3d {

namespace {

// The sum is 4 + 12 + 4 + 4 + 4. Changing write_vertices means changing this size and the offsets
// in decode_vertex too.
constexpr std::size_t vertex_record_size = 28;  // version, position, u, v, colour
constexpr std::size_t centre_record_size = 12;
// A list of vertices takes at least its count.
constexpr std::size_t smallest_frame = 4;

// The first versions with 16-bit index lists.
constexpr std::int32_t mesh_short_indices = 2;
constexpr std::int32_t morph_short_indices = 3;

// Decoding starts at byte 4, which skips the vertex's version number; its value is not looked at.
MeshVertex decode_vertex(const unsigned char* bytes) {
  MeshVertex vertex;
  vertex.position = {load_f32(bytes + 4), load_f32(bytes + 8), load_f32(bytes + 12)};
  vertex.u = load_f32(bytes + 16);
  vertex.v = load_f32(bytes + 20);
  vertex.color = load_u32(bytes + 24);
  return vertex;
}

math::Vector3<float> decode_centre(const unsigned char* bytes) {
  return {load_f32(bytes), load_f32(bytes + 4), load_f32(bytes + 8)};
}

void write_vertices(io::OStream& stream, const std::vector<MeshVertex>& vertices) {
  io::write_container_count(stream, vertices.size());
  for (const MeshVertex& vertex : vertices) {
    stream << std::int32_t{0};
    g::write_value(stream, vertex.position);
    stream << vertex.u << vertex.v << vertex.color;
  }
}

// Returns bool for direct use, but also serves as the per-frame reader of read_record_list, which
// ignores the result and asks the stream whether it failed.
bool read_vertices(io::IStream& stream, std::vector<MeshVertex>& vertices) {
  return read_packed_list(stream, vertices, vertex_record_size, decode_vertex);
}

// 16-bit indices, or in older records int32 ones narrowed to their low 16 bits.
void write_indices(io::OStream& stream, const std::vector<std::uint16_t>& indices, bool short_indices) {
  io::write_container_count(stream, indices.size());
  for (const std::uint16_t index : indices) {
    if (short_indices)
      stream << index;
    else
      stream << std::int32_t{index};
  }
}

// Values are stored low byte first, so the first two bytes of a four-byte index are its low half.
// An index of 70000 would become 4464.
void read_indices(io::IStream& stream, std::vector<std::uint16_t>& indices, bool short_indices) {
  if (short_indices)
    read_packed_list(stream, indices, 2, load_u16);
  else
    read_packed_list(stream, indices, 4, [](const unsigned char* bytes) { return load_u16(bytes); });
}

// The middle of the vertices' bounding box; false without vertices.
bool box_middle(const std::vector<MeshVertex>& vertices, math::Vector3<float>& middle) {
  // middle is left untouched here, so callers keep whatever centre was there before.
  if (vertices.empty()) return false;
  // The box starts at the first vertex, not at the origin. For x values 4 and 6 the middle is 5;
  // starting from zero would give 3.
  math::Vector3<float> low = vertices.front().position;
  math::Vector3<float> high = low;
  for (const MeshVertex& vertex : vertices) {
    const math::Vector3<float>& p = vertex.position;
    low = {std::min(low.x, p.x), std::min(low.y, p.y), std::min(low.z, p.z)};
    high = {std::max(high.x, p.x), std::max(high.y, p.y), std::max(high.z, p.z)};
  }
  middle = {(low.x + high.x) / 2.0f, (low.y + high.y) / 2.0f, (low.z + high.z) / 2.0f};
  return true;
}

}  // namespace

void write_mesh(io::OStream& stream, const Mesh& mesh, std::int32_t version) {
  stream << version;
  write_indices(stream, mesh.indices, version >= mesh_short_indices);
  write_vertices(stream, mesh.vertices);
  if (version >= 1) g::write_value(stream, mesh.center);
}

// Vertices must be read before the centre, since a version 0 record has its centre computed from
// them.
void read_mesh(io::IStream& stream, Mesh& mesh) {
  std::int32_t version = 0;
  stream >> version;
  read_indices(stream, mesh.indices, version >= mesh_short_indices);
  read_vertices(stream, mesh.vertices);
  if (version >= 1)
    g::read_value(stream, mesh.center);
  else
    box_middle(mesh.vertices, mesh.center);
}

void write_morph(io::OStream& stream, const MeshMorph& morph, std::int32_t version) {
  stream << version;
  // A version 0 morph consists of its version number alone: frames, keys and controllers are all
  // left out, and read_morph stops at the same point.
  if (version <= 0) return;
  io::write_container_count(stream, morph.frames.size());
  for (const MeshMorph::Frame& frame : morph.frames) write_vertices(stream, frame);
  morph.frame_keys.save(stream);
  write_indices(stream, morph.indices, version >= morph_short_indices);
  if (version >= 2) {
    io::write_container_count(stream, morph.centers.size());
    for (const auto& centre : morph.centers) g::write_value(stream, centre);
  }
  morph.ControlledObj::save(stream);
}

void read_morph(io::IStream& stream, MeshMorph& morph) {
  std::int32_t version = 0;
  stream >> version;
  if (version <= 0) return;
  read_record_list(stream, morph.frames, smallest_frame, read_vertices);
  morph.frame_keys.load(stream);
  // Morphs switch to 16-bit indices at version 3, meshes at 2, so a version 2 morph still has
  // four-byte indices.
  read_indices(stream, morph.indices, version >= morph_short_indices);
  if (version >= 2) {
    read_packed_list(stream, morph.centers, centre_record_size, decode_centre);
  } else {
    // A frame without vertices keeps the origin as its centre.
    morph.centers.assign(morph.frames.size(), math::Vector3<float>());
    // frames and centers are parallel lists: entry i of one belongs to entry i of the other.
    for (std::size_t index = 0; index < morph.frames.size(); ++index)
      box_middle(morph.frames[index], morph.centers[index]);
  }
  morph.ControlledObj::load(stream);
}

}  // namespace corva::kite::a3d
