#pragma once

#include <cstdint>

#include "animation/A3dFormat.hpp"

namespace corva::io {
class IStream;
class OStream;
}  // namespace corva::io

// The records of an ".a3d" file that are stored by value, each with the
// version it begins with; readers take the fields an older version lacks
// from their defaults.
namespace corva::kite::a3d {

class Animation;
class Fog;
class Map;
class Material;
class Mesh;
class MeshMorph;
class Object;
struct MapFrame;
struct MeshVertex;

void write_animation_record(io::OStream& stream, const Animation& animation, const A3dFormat& format);
void read_animation_record(io::IStream& stream, Animation& animation);

void write_object(io::OStream& stream, const Object& object, const A3dFormat& format);
void read_object(io::IStream& stream, Object& object);

void write_mesh(io::OStream& stream, const Mesh& mesh, std::int32_t version);
void read_mesh(io::IStream& stream, Mesh& mesh);

void write_morph(io::OStream& stream, const MeshMorph& morph, std::int32_t version);
void read_morph(io::IStream& stream, MeshMorph& morph);

void write_material(io::OStream& stream, const Material& material, const A3dFormat& format);
void read_material(io::IStream& stream, Material& material);

void write_map(io::OStream& stream, const Map& map, const A3dFormat& format);
void read_map(io::IStream& stream, Map& map);

void write_map_frame(io::OStream& stream, const MapFrame& frame, std::int32_t version);
void read_map_frame(io::IStream& stream, MapFrame& frame);

void write_fog(io::OStream& stream, const Fog& fog);
void read_fog(io::IStream& stream, Fog& fog);

}  // namespace corva::kite::a3d
