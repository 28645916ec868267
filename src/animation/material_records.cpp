/*
 * Writes and reads materials, their texture maps and the maps' frames, each record led by its own
 * version number that decides which fields follow. The writers take their versions from the
 * format, and the readers branch on the number they find, so each pair must test the same limits
 * in the same order. Older materials have no map records: their texture name, frame names and
 * texture controllers sit in the material itself, and reading moves them into the first map.
 * Fields that a version lacks mostly get fixed defaults.
 */
#include <string>
#include <vector>

#include "animation/DiscreteTextureTransformationController.hpp"
#include "animation/Material.hpp"
#include "animation/TextureAnimationController.hpp"
#include "animation/TextureTransformationController.hpp"
#include "animation/a3d_records.hpp"
#include "animation/packed_lists.hpp"
#include "corva/io/IStream.hpp"
#include "corva/io/OStream.hpp"
#include "corva/io/containers.hpp"

namespace corva::kite::a3d {

namespace {

// Material versions up to this one name the first map's texture and frames
// themselves and keep its texture controllers in their own list.
constexpr std::int32_t material_without_maps = 5;
constexpr std::int32_t material_with_colour = 4;
// Up to this version a draw mode other than 0, 1 or 2 means 0 (version 3
// checks, version 4 keeps any).
constexpr std::int32_t material_checked_draw_mode = 3;
constexpr std::int32_t map_with_frame_records = 2;
// name length, uv rectangle, source size, offset.
constexpr std::size_t smallest_frame_record = 4 + 4 + 16 + 8 + 8;

// Tells which controllers of an old material's mixed list belong to the first map. A further
// texture controller type must be added here, or it stays with the material after reading.
bool is_texture_controller(const g::Controller& controller) {
  return dynamic_cast<const TextureTransformationController*>(&controller) ||
         dynamic_cast<const DiscreteTextureTransformationController*>(&controller) ||
         dynamic_cast<const TextureAnimationController*>(&controller);
}

std::vector<std::string> frame_names(const std::vector<MapFrame>& frames) {
  std::vector<std::string> names;
  for (const MapFrame& frame : frames) names.push_back(frame.name);
  return names;
}

// One frame per name, every other field zero.
std::vector<MapFrame> frames_named(const std::vector<std::string>& names) {
  // The vector's size constructor value-initialises the frames, so only the names need filling in.
  std::vector<MapFrame> frames(names.size());
  for (std::size_t index = 0; index < names.size(); ++index) frames[index].name = names[index];
  return frames;
}

// An older material's list: its own controllers, then the first map's in
// reverse order, since reading moves each of them to the front of the map's
// list.
void write_old_material_controllers(io::OStream& stream, const Material& material) {
  // If the map holds A, B, the list ends with B, A. Reading puts B at the front and then A before
  // it, which restores A, B.
  g::ControlledObjMixin::Controllers merged = material.controllers();
  const auto& moved = material.map.controllers();
  merged.insert(merged.end(), moved.rbegin(), moved.rend());
  g::ControlledObj::write_controllers(stream, merged);
}

void move_texture_controllers(Material& material) {
  // The loop walks a copy because remove_controller changes the material's own list. The copy also
  // keeps each controller alive while it changes hands.
  const g::ControlledObjMixin::Controllers listed = material.controllers();
  for (const auto& controller : listed) {
    if (!controller || !is_texture_controller(*controller)) continue;
    material.map.add_controller(controller);
    material.remove_controller(controller.get());
  }
}

}  // namespace

// Version 0 holds the texture name, alpha and controllers. Version 1 adds the draw mode, 2 the
// frame names, 4 the colour and 5 the two-sided flag. From 6 on, two map records at the end
// replace the texture name and frame names.
void write_material(io::OStream& stream, const Material& material, const A3dFormat& format) {
  const std::int32_t version = format.material;
  stream << version;
  if (version <= material_without_maps) stream << material.map.texture_name;
  stream << material.alpha;
  if (version >= 1) stream << material.draw_mode;
  // Just the names fit into these versions; the frames' rectangles, sizes and offsets are not
  // written.
  if (version >= 2 && version <= material_without_maps) stream << frame_names(material.map.frames);
  if (version <= material_without_maps)
    write_old_material_controllers(stream, material);
  else
    material.ControlledObj::save(stream);
  // The leading zero fills a field that read_material reads and drops. Without it the three colour
  // components would be read from the wrong place.
  if (version >= material_with_colour)
    stream << std::int32_t{0} << material.diffuse_color.red << material.diffuse_color.green
           << material.diffuse_color.blue;
  if (version >= 5) stream << material.two_sided;
  if (version > material_without_maps) {
    write_map(stream, material.map, format);
    write_map(stream, material.second_map, format);
  }
}

void read_material(io::IStream& stream, Material& material) {
  std::int32_t version = 0;
  stream >> version;
  if (version <= material_without_maps) stream >> material.map.texture_name;
  stream >> material.alpha;
  // Set before the version test so that a version 0 record, which stores no draw mode, does not
  // keep the material's earlier one.
  material.draw_mode = 0;
  if (version >= 1) stream >> material.draw_mode;
  if (version <= material_checked_draw_mode && (material.draw_mode < 0 || material.draw_mode > 2))
    material.draw_mode = 0;
  if (version >= 2 && version <= material_without_maps) {
    std::vector<std::string> names;
    stream >> names;
    material.map.frames = frames_named(names);
  }
  // In an old record this list still mixes both kinds of controller; they are sorted out once the
  // remaining fields are read.
  material.ControlledObj::load(stream);
  if (version >= material_with_colour) {
    std::int32_t ignored = 0;
    stream >> ignored >> material.diffuse_color.red >> material.diffuse_color.green >> material.diffuse_color.blue;
  } else {
    // Records before version 4 store no colour and get opaque white.
    material.diffuse_color = Kite::Color(255, 255, 255, 255);
  }
  material.two_sided = true;
  if (version >= 5) stream >> material.two_sided;
  // An old record ends here. The second map is left as the caller passed it.
  if (version <= material_without_maps) {
    move_texture_controllers(material);
    return;
  }
  read_map(stream, material.map);
  read_map(stream, material.second_map);
}

void write_map(io::OStream& stream, const Map& map, const A3dFormat& format) {
  stream << format.map << map.texture_name;
  // Map version 2 and later store whole frame records; versions 0 and 1 store a plain list of
  // names.
  if (format.map >= map_with_frame_records) {
    io::write_container_count(stream, map.frames.size());
    for (const MapFrame& frame : map.frames) write_map_frame(stream, frame, format.frame);
  } else {
    stream << frame_names(map.frames);
  }
  if (format.map >= 1) stream << map.wrap_u << map.wrap_v;
  map.ControlledObj::save(stream);
}

void read_map(io::IStream& stream, Map& map) {
  std::int32_t version = 0;
  stream >> version >> map.texture_name;
  if (version >= map_with_frame_records) {
    // The 40-byte minimum lets the count be checked against the remaining data before any frame is
    // created.
    read_record_list(stream, map.frames, smallest_frame_record, read_map_frame);
  } else {
    std::vector<std::string> names;
    stream >> names;
    map.frames = frames_named(names);
  }
  // Version 0 maps have no wrap flags and wrap in both directions.
  map.wrap_u = true;
  map.wrap_v = true;
  if (version >= 1) stream >> map.wrap_u >> map.wrap_v;
  map.ControlledObj::load(stream);
}

void write_map_frame(io::OStream& stream, const MapFrame& frame, std::int32_t version) {
  stream << version << frame.name;
  for (const float edge : frame.uv_rect) stream << edge;
  stream << frame.source_size[0] << frame.source_size[1] << frame.offset[0] << frame.offset[1];
  if (version >= 1)
    for (const std::int32_t edge : frame.rect) stream << edge;
}

// The frame's version is read from each record, independently of the map's. In version 0 the
// integer rectangle is absent and frame.rect keeps its value.
void read_map_frame(io::IStream& stream, MapFrame& frame) {
  std::int32_t version = 0;
  stream >> version >> frame.name;
  for (float& edge : frame.uv_rect) stream >> edge;
  stream >> frame.source_size[0] >> frame.source_size[1] >> frame.offset[0] >> frame.offset[1];
  if (version >= 1)
    for (std::int32_t& edge : frame.rect) stream >> edge;
}

}  // namespace corva::kite::a3d
