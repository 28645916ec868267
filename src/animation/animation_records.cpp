/*
 * Reads and writes the by-value records of an animation: the whole animation, its objects, its fog
 * and its cameras. Each record begins with its version, and each writer has a reader that tests
 * the same version limits in the same order; since fields carry no tags, a change to one side must
 * be made in the other too. Objects hand their mesh, morph and material to the functions for those
 * records. Where an older version lacks a field, the reader derives a value, sets a default or
 * leaves the field as it was.
 */
#include "animation/Animation.hpp"
#include "animation/Camera.hpp"
#include "animation/DiscreteInterpolator.hpp"
#include "animation/DiscreteVisibilityController.hpp"
#include "animation/Object.hpp"
#include "animation/VisibilityController.hpp"
#include "animation/a3d_records.hpp"
#include "corva/io/IStream.hpp"
#include "corva/io/OStream.hpp"
#include "corva/io/containers.hpp"
#include "corva/io/counted_references.hpp"

namespace corva::kite::a3d {

namespace {

// The single camera of version 2 files, and its place in the camera track.
const char* const only_camera_name = "camera_1";

constexpr std::int32_t file_with_one_camera = 2;
constexpr std::int32_t file_with_cameras = 3;
constexpr std::int32_t object_with_visibility_reference = 2;
constexpr std::int32_t object_with_controllers = 6;

// An object record takes at least its version and its mesh, morph and
// material versions; a named transformation or camera at least a name
// length and a word.
constexpr std::size_t smallest_object = 16;
// Both sizes are lower bounds for the count check: four 4-byte versions give 16, a length and a
// word give 8. Raising them could reject valid files.
constexpr std::size_t smallest_entry = 8;

bool is_visibility_controller(const g::Controller& controller) {
  return dynamic_cast<const VisibilityController*>(&controller) ||
         dynamic_cast<const DiscreteVisibilityController*>(&controller);
}

// Older objects keep one visibility controller as a counted reference.
RefPtr<g::Controller> visibility_controller_of(const Object& object) {
  // The first match in list order is taken; an older record has no room for further ones.
  for (const auto& controller : object.controllers())
    if (controller && is_visibility_controller(*controller)) return controller;
  return {};
}

// Render mode of objects older than version 5: what the object has to draw.
std::int32_t render_mode_by_content(const Object& object) {
  // The static mesh wins when both have indices.
  if (!object.mesh.indices.empty()) return Object::static_mesh;
  if (!object.morph.indices.empty()) return Object::morph_mesh;
  return Object::nothing;
}

void write_cameras(io::OStream& stream, const Animation& animation, std::int32_t version) {
  const Animation::Cameras& cameras = animation.cameras();
  if (version == file_with_one_camera) {
    const auto named = cameras.find(only_camera_name);
    // Version 2 has room for one camera: the one named camera_1, or else the first in the map.
    // With cameras "a" and "b", "a" is written and comes back as camera_1.
    const auto camera = named != cameras.end() ? named : cameras.begin();
    // An empty map makes begin() equal end(), so this test must come before camera->second is
    // touched.
    const bool has_camera = camera != cameras.end() && camera->second;
    stream << has_camera;
    if (has_camera) camera->second->save(stream);
    return;
  }
  // Versions 0 and 1 hold no cameras at all.
  if (version < file_with_cameras) return;
  io::write_container_count(stream, cameras.size());
  for (const auto& [name, camera] : cameras) stream << name << camera;
  stream << animation.camera_track();
}

void read_cameras(io::IStream& stream, Animation& animation, std::int32_t version) {
  if (version == file_with_one_camera) {
    bool has_camera = false;
    stream >> has_camera;
    if (!has_camera) return;
    auto camera = std::make_shared<Camera>();
    camera->load(stream);
    animation.cameras()[only_camera_name] = std::move(camera);
    if (!animation.camera_track()) animation.camera_track() = std::make_shared<Animation::CameraTrack>();
    // The key at time 0 selects the single camera from the start, giving version 2 files the track
    // that later versions store.
    animation.camera_track()->add_key({only_camera_name, 0.0f});
    return;
  }
  if (version < file_with_cameras) return;
  std::int32_t count = 0;
  if (io::read_container_count(stream, smallest_entry, io::CountForm::plain, count)) {
    for (std::int32_t index = 0; index < count && !stream.failed(); ++index) {
      std::string name;
      std::shared_ptr<Camera> camera;
      stream >> name >> camera;
      // A failed read stops here, before a half-read entry can enter the map.
      if (stream.failed()) break;
      animation.cameras()[name] = std::move(camera);
    }
  }
  stream >> animation.camera_track();
}

}  // namespace

void write_object(io::OStream& stream, const Object& object, const A3dFormat& format) {
  const std::int32_t version = format.object;
  stream << version;
  write_mesh(stream, object.mesh, format.mesh);
  write_morph(stream, object.morph, format.morph);
  write_material(stream, object.material, format);
  object.transformation.save(stream);
  if (version >= 1) {
    object.discrete_transformation.save(stream);
    stream << object.use_discrete_transformation;
  }
  // Versions 2 to 5 store this reference, null if there is no such controller. From version 6 the
  // whole controller list is saved instead, so writing both would store it twice.
  if (version >= object_with_visibility_reference && version < object_with_controllers)
    stream << visibility_controller_of(object);
  if (version >= 3) stream << object.sort_bias << object.sort_reference;
  if (version >= 4) stream << object.name;
  if (version >= 5) stream << object.render_mode;
  if (version >= object_with_controllers) {
    stream << object.visibility;
    object.ControlledObj::save(stream);
  }
}

void read_object(io::IStream& stream, Object& object) {
  std::int32_t version = 0;
  stream >> version;
  read_mesh(stream, object.mesh);
  read_morph(stream, object.morph);
  read_material(stream, object.material);
  object.transformation.load(stream);
  if (version >= 1) {
    object.discrete_transformation.load(stream);
    stream >> object.use_discrete_transformation;
  }
  if (version >= object_with_visibility_reference && version < object_with_controllers) {
    RefPtr<g::Controller> visibility;
    stream >> visibility;
    // Joins the ordinary controller list, so later code need not know which version the object
    // came from.
    if (visibility) object.add_controller(std::move(visibility));
  }
  if (version >= 3) stream >> object.sort_bias >> object.sort_reference;
  if (version >= 4) stream >> object.name;
  // The fallback looks at the mesh and morph indices, so it has to run after both are read.
  if (version >= 5)
    stream >> object.render_mode;
  else
    object.render_mode = render_mode_by_content(object);
  if (version >= object_with_controllers) {
    stream >> object.visibility;
    // The qualified name picks the base class's load, which covers the part shared by controlled
    // objects and not the fields read above.
    object.ControlledObj::load(stream);
  }
}

void write_fog(io::OStream& stream, const Fog& fog) {
  stream << std::int32_t{0};
  fog.ControlledObj::save(stream);
  stream << fog.enabled << fog.density << fog.color.ToARGB();
}

void read_fog(io::IStream& stream, Fog& fog) {
  std::int32_t version = 0;
  stream >> version;
  fog.ControlledObj::load(stream);
  std::uint32_t color = 0;
  stream >> fog.enabled >> fog.density;
  // The colour is replaced only if its word could be read; otherwise the fog keeps the one it had.
  if (io::read_uint32(stream, color)) fog.color = Kite::Color(color);
}

void write_animation_record(io::OStream& stream, const Animation& animation, const A3dFormat& format) {
  const std::int32_t version = format.file;
  stream << version;
  io::write_container_count(stream, animation.objects().size());
  for (const auto& object : animation.objects()) write_object(stream, *object, format);
  if (version >= 1) {
    io::write_container_count(stream, animation.controllers().size());
    for (const auto& [name, controller] : animation.controllers()) {
      stream << name;
      controller.save(stream);
    }
  }
  write_cameras(stream, animation, version);
  if (version >= 4) stream << animation.hardware_transform();
  if (version >= 6) stream << animation.reserved_value(0) << animation.reserved_value(1);
  if (version >= 7) write_fog(stream, animation.fog());
}

void read_animation_record(io::IStream& stream, Animation& animation) {
  std::int32_t version = 0;
  stream >> version;
  std::int32_t count = 0;
  if (io::read_container_count(stream, smallest_object, io::CountForm::plain, count)) {
    for (std::int32_t index = 0; index < count && !stream.failed(); ++index) {
      // The object joins the list before it is read, so a failure part way leaves it there as the
      // last one.
      animation.objects().push_back(std::make_shared<Object>());
      read_object(stream, *animation.objects().back());
    }
  }
  if (version >= 1) {
    // Entries from the file replace the present ones; a version 0 file has no such list and leaves
    // them alone.
    animation.controllers().clear();
    if (io::read_container_count(stream, smallest_entry, io::CountForm::plain, count)) {
      for (std::int32_t index = 0; index < count && !stream.failed(); ++index) {
        std::string name;
        g::TransformationController controller;
        stream >> name;
        controller.load(stream);
        // As with cameras, a partly read transformation is not stored.
        if (stream.failed()) break;
        animation.controllers()[name] = std::move(controller);
      }
    }
  }
  read_cameras(stream, animation, version);
  bool hardware_transform = false;
  if (version >= 4) stream >> hardware_transform;
  animation.set_hardware_transform(hardware_transform);
  // Both values become -1 for files before version 6, replacing what the animation held.
  std::int32_t reserved[2] = {-1, -1};
  if (version >= 6) stream >> reserved[0] >> reserved[1];
  animation.set_reserved_values(reserved[0], reserved[1]);
  if (version >= 7) read_fog(stream, animation.fog());
  // Comes last, after the objects, cameras and fog have changed.
  animation.invalidate();
}

}  // namespace corva::kite::a3d
