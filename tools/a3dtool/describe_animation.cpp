/*
 * Turns an animation into the tree of nodes that build_animation reads, the counterpart of
 * build_animation.cpp. describe_animation makes the root and passes it down; each part adds a node
 * to its parent and fills it with values and child nodes. Many fields are left out when they equal
 * what a new part holds, because the builder starts from such a part. The defaults compared here
 * must therefore agree with those of the classes, and the words and the order of values with the
 * handlers there.
 */
#include "AnimationDescription.hpp"
#include "controller_kinds.hpp"
#include "value_forms.hpp"

#include "animation/Animation.hpp"
#include "animation/Camera.hpp"
#include "animation/DiscreteInterpolator.hpp"
#include "animation/DiscreteTextureTransformationController.hpp"
#include "animation/DiscreteVisibilityController.hpp"
#include "animation/Object.hpp"
#include "animation/TextureAnimationController.hpp"
#include "animation/TextureSequence.hpp"
#include "animation/TextureSwitcher.hpp"
#include "animation/TextureTransformationController.hpp"
#include "animation/VisibilityController.hpp"
#include "animation/method_controllers.hpp"

namespace a3dtool {

namespace {

using namespace corva::kite::a3d;
namespace g = corva::g;
namespace math = corva::math;

// Indexed by the number of the Channel enumerator, in the same order as the table in
// build_animation.cpp; a word moved in one of them would make the two sides name different
// channels.
const char* const channel_words[] = {"offset_u", "offset_v", "scale_u", "scale_v", "angle"};

// A track's times when nothing but its keys set them.
template <class Track>
bool has_own_times(const Track& track) {
  // Keys at 0 and 2 with times 0 to 2 need no "times" line, while times 0 to 3 do. An empty track
  // is compared with its initial times, which also keeps count - 1 from wrapping below zero. The
  // comparison is exact, so the smallest difference counts as own times.
  const std::size_t count = track.key_count();
  const float first = count ? track.key_at(0).time : Track::initial_first_time;
  const float last = count ? track.key_at(count - 1).time : Track::initial_last_time;
  return track.first_time() != first || track.last_time() != last;
}

// Fresh means that a newly made track would be the same, so callers may leave it out where the
// track is part of its owner and exists anyway.
template <class Track>
bool is_fresh_track(const Track& track) {
  return track.key_count() == 0 && !has_own_times(track);
}

// "word { times first last; key time value... }"; the word alone for a
// fresh track.
template <class Track>
void describe_track(DescriptionNode& parent, const std::string& word, const Track& track) {
  DescriptionNode& node = parent.add(word);
  if (has_own_times(track)) node.add("times", {float_text(track.first_time()), float_text(track.last_time())});
  for (std::size_t index = 0; index < track.key_count(); ++index) {
    // The time comes first and the value's parts follow, since build_track reads the time at 0 and
    // the value from 1.
    DescriptionNode& key = node.add("key", {float_text(track.key_at(index).time)});
    append(key.values, track.key_at(index).value);
  }
}

// A null track writes nothing, while an empty one writes its word alone. into_shared_track makes a
// track for that bare word, so the difference between no track and an empty track survives.
template <class Track>
void describe_shared_track(DescriptionNode& parent, const std::string& word, const corva::RefPtr<Track>& track) {
  if (track) describe_track(parent, word, *track);
}

// The fields every controller has, where they differ from a new one's.
void describe_controller_fields(DescriptionNode& node, const g::Controller& controller) {
  // build_controller starts from a new controller and changes just the fields that have a line. If
  // the defaults of the class changed, these comparisons would have to follow, or a left-out field
  // would come back with another value.
  if (!controller.enabled()) node.add("enabled", {bool_text(false)});
  if (controller.remove()) node.add("remove", {bool_text(true)});
  if (controller.mode() != g::Controller::loop) add_value(node, "mode", controller.mode());
  if (controller.offset() != 0.0f) add_value(node, "offset", controller.offset());
  if (controller.speed() != 1.0f) add_value(node, "speed", controller.speed());
}

// Decides whether a transformation block can be dropped altogether. Tracks are tested as pointers,
// so even an empty track makes the block necessary. The rotation compared with is the one that
// turns nothing, with 1 as its last part.
template <class P, class R>
bool is_fresh_transformation(const g::TransformationControllerBase<P, R>& controller) {
  return controller.enabled() && !controller.remove() && controller.mode() == g::Controller::loop &&
         controller.offset() == 0.0f && controller.speed() == 1.0f && !controller.position_track() &&
         !controller.rotation_track() && !controller.scale_track() &&
         controller.position() == math::Vector3<float>() &&
         controller.rotation() == math::Quaternion<float>(0.0f, 0.0f, 0.0f, 1.0f) &&
         controller.scale() == math::Vector3<float>(1.0f, 1.0f, 1.0f) && controller.pivot() == math::Matrix4::identity();
}

// Position, rotation and scale are written even at their defaults; the pivot only if it is not the
// identity. The node is returned so that describe_animation can put a name on it.
template <class P, class R>
DescriptionNode& describe_transformation(DescriptionNode& parent, const std::string& word,
                                         const g::TransformationControllerBase<P, R>& controller) {
  DescriptionNode& node = parent.add(word);
  describe_controller_fields(node, controller);
  add_value(node, "position", controller.position());
  add_value(node, "rotation", controller.rotation());
  add_value(node, "scale", controller.scale());
  if (controller.pivot() != math::Matrix4::identity()) add_value(node, "pivot", controller.pivot());
  describe_shared_track(node, "position_track", controller.position_track());
  describe_shared_track(node, "rotation_track", controller.rotation_track());
  describe_shared_track(node, "scale_track", controller.scale_track());
  return node;
}

template <class T>
void describe_linear(DescriptionNode& node, const g::LinearController<T>& controller) {
  add_value(node, "default", controller.default_value());
  describe_shared_track(node, "track", controller.track());
}

// A null animation fails both casts and adds nothing, and the builder then sets a null animation
// again.
void describe_texture_animation(DescriptionNode& node, const TextureAnimation* animation) {
  if (const auto* sequence = dynamic_cast<const TextureSequence*>(animation)) {
    DescriptionNode& described = node.add("sequence");
    add_value(described, "frames", sequence->frame_count());
    add_value(described, "duration", sequence->frame_duration());
    add_value(described, "start", sequence->start_time());
  } else if (const auto* switcher = dynamic_cast<const TextureSwitcher*>(animation)) {
    DescriptionNode& described = node.add("switcher");
    add_value(described, "frames", switcher->frame_count());
    add_value(described, "start", switcher->start_time());
    add_value(described, "end", switcher->end_time());
    if (!switcher->names().empty()) described.add("names", switcher->names());
    // The track is a part of the switcher and not a shared pointer, so there is no null case; a
    // fresh one gives the bare word, which adds no keys when read.
    describe_track(described, "track", switcher->frames());
  }
}

template <class Track>
void describe_channels(DescriptionNode& node, const TextureTransformationControllerBase<Track>& controller) {
  // What a new controller has in its channels, in the order of channel_words: the scales start at
  // 1, the others at 0. A "scale_u" of 1 with a fresh track is skipped; with 2 it gets a "channel"
  // node holding just the default.
  static constexpr float new_defaults[] = {0.0f, 0.0f, 1.0f, 1.0f, 0.0f};
  for (int c = 0; c < 5; ++c) {
    const auto channel = static_cast<typename TextureTransformationControllerBase<Track>::Channel>(c);
    const Track& track = controller.channel(channel);
    if (controller.channel_default(channel) == new_defaults[c] && is_fresh_track(track)) continue;
    DescriptionNode& described = node.add("channel", {channel_words[c]});
    add_value(described, "default", controller.channel_default(channel));
    if (!is_fresh_track(track)) describe_track(described, "track", track);
  }
}

void describe_controller(DescriptionNode& parent, const g::Controller* controller) {
  // An empty place in the list is written too, so the controllers after it keep their positions
  // when the list is rebuilt.
  if (!controller) {
    parent.add("controller", {"none"});
    return;
  }
  // kind_of throws for a class without a row, and it runs before the node is added, so no
  // half-made node is left in the parent.
  const ControllerKind kind = kind_of(*controller);
  DescriptionNode& node = parent.add("controller", {kind_word(kind)});
  describe_controller_fields(node, *controller);
  // The branches mirror those in build_controller, and each writes the words its partner there
  // accepts. Adding a kind means changing both chains.
  if (const auto* linear = dynamic_cast<const g::LinearController<float>*>(controller))
    describe_linear(node, *linear);
  else if (const auto* colour = dynamic_cast<const g::LinearController<RgbaF>*>(controller))
    describe_linear(node, *colour);
  else if (const auto* visibility = dynamic_cast<const VisibilityController*>(controller))
    describe_shared_track(node, "track", visibility->interpolator());
  else if (const auto* discrete = dynamic_cast<const DiscreteVisibilityController*>(controller))
    describe_shared_track(node, "track", discrete->interpolator());
  else if (const auto* texture = dynamic_cast<const TextureAnimationController*>(controller))
    describe_texture_animation(node, texture->animation().get());
  else if (const auto* transformation = dynamic_cast<const TextureTransformationController*>(controller))
    describe_channels(node, *transformation);
  else if (const auto* discrete_transformation = dynamic_cast<const DiscreteTextureTransformationController*>(controller))
    describe_channels(node, *discrete_transformation);
}

// Written from the front of the list to its back; ControllerList adds them in reverse on reading,
// which restores this order.
void describe_controllers(DescriptionNode& node, const g::ControlledObjMixin& part) {
  for (const auto& controller : part.controllers()) describe_controller(node, controller.get());
}

// Six values in the order into_vertices takes them: x, y, z, u, v and the colour in hexadecimal.
void describe_vertices(DescriptionNode& node, const std::vector<MeshVertex>& vertices) {
  for (const MeshVertex& vertex : vertices) {
    DescriptionNode& described = node.add("vertex");
    append(described.values, vertex.position);
    append(described.values, vertex.u);
    append(described.values, vertex.v);
    described.values.push_back(hex_text(vertex.color));
  }
}

void describe_indices(DescriptionNode& node, const std::vector<std::uint16_t>& indices) {
  if (indices.empty()) return;
  DescriptionNode& described = node.add("indices");
  for (const std::uint16_t index : indices) described.values.push_back(int_text(index));
}

// The node is left out if nothing differs from an empty mesh. The centre counts as well, so a mesh
// without vertices but with a centre other than zero is still written.
void describe_mesh(DescriptionNode& parent, const Mesh& mesh) {
  if (mesh.vertices.empty() && mesh.indices.empty() && mesh.center == math::Vector3<float>()) return;
  DescriptionNode& node = parent.add("mesh");
  add_value(node, "center", mesh.center);
  describe_vertices(node, mesh.vertices);
  describe_indices(node, mesh.indices);
}

void describe_morph(DescriptionNode& parent, const MeshMorph& morph) {
  if (morph.frames.empty() && morph.indices.empty() && morph.centers.empty() && is_fresh_track(morph.frame_keys) &&
      morph.controllers().empty())
    return;
  DescriptionNode& node = parent.add("morph");
  // A frame without vertices still gets its node, which keeps the number of frames and the places
  // of those after it.
  for (const MeshMorph::Frame& frame : morph.frames) describe_vertices(node.add("frame"), frame);
  describe_track(node, "frame_keys", morph.frame_keys);
  describe_indices(node, morph.indices);
  for (const auto& centre : morph.centers) add_value(node, "center", centre);
  describe_controllers(node, morph);
}

void describe_map(DescriptionNode& parent, const std::string& word, const Map& map) {
  // Both wrap flags are on in a map that may be left out, so one flag turned off is enough to have
  // it written.
  if (map.texture_name.empty() && map.frames.empty() && map.wrap_u && map.wrap_v && map.controllers().empty()) return;
  DescriptionNode& node = parent.add(word);
  if (!map.texture_name.empty()) node.add("texture", {map.texture_name});
  // The reader needs both flags on the line, so both are written even if just one is off.
  if (!map.wrap_u || !map.wrap_v) node.add("wrap", {bool_text(map.wrap_u), bool_text(map.wrap_v)});
  for (const MapFrame& frame : map.frames) {
    DescriptionNode& described = node.add("frame");
    described.add("name", {frame.name});
    described.add("uv", {float_text(frame.uv_rect[0]), float_text(frame.uv_rect[1]), float_text(frame.uv_rect[2]),
                         float_text(frame.uv_rect[3])});
    described.add("offset", {int_text(frame.offset[0]), int_text(frame.offset[1])});
    described.add("source", {int_text(frame.source_size[0]), int_text(frame.source_size[1])});
    described.add("rect", {int_text(frame.rect[0]), int_text(frame.rect[1]), int_text(frame.rect[2]),
                           int_text(frame.rect[3])});
  }
  describe_controllers(node, map);
}

void describe_material(DescriptionNode& parent, const Material& material) {
  DescriptionNode& node = parent.add("material");
  add_value(node, "alpha", material.alpha);
  const Kite::Color& colour = material.diffuse_color;
  node.add("diffuse", {int_text(colour.red), int_text(colour.green), int_text(colour.blue), int_text(colour.alpha)});
  node.add("two_sided", {bool_text(material.two_sided)});
  add_value(node, "draw_mode", material.draw_mode);
  describe_map(node, "map", material.map);
  describe_map(node, "second_map", material.second_map);
  describe_controllers(node, material);
}

// Fields left out here are those whose value matches the one tested for. The plain transformation
// and the material are written in any case, while the discrete transformation, the mesh and the
// morph drop out when they hold nothing new.
void describe_object(DescriptionNode& parent, const Object& object) {
  DescriptionNode& node = parent.add("object");
  if (!object.name.empty()) node.add("name", {object.name});
  add_value(node, "render_mode", object.render_mode);
  if (object.visibility != 1.0f) add_value(node, "visibility", object.visibility);
  if (object.sort_bias != 0) add_value(node, "sort_bias", object.sort_bias);
  if (!object.sort_reference.empty()) node.add("sort_reference", {object.sort_reference});
  if (object.use_discrete_transformation) node.add("use_discrete_transformation", {bool_text(true)});
  describe_transformation(node, "transformation", object.transformation);
  if (!is_fresh_transformation(object.discrete_transformation))
    describe_transformation(node, "discrete_transformation", object.discrete_transformation);
  describe_mesh(node, object.mesh);
  describe_morph(node, object.morph);
  describe_material(node, object.material);
  describe_controllers(node, object);
}

void describe_camera(DescriptionNode& parent, const std::string& name, const Camera* camera) {
  // The name comes first and "none" second, which is where build_camera looks for it. This keeps a
  // name that has no camera.
  if (!camera) {
    parent.add("camera", {name, "none"});
    return;
  }
  DescriptionNode& node = parent.add("camera", {name});
  node.add("viewport", {float_text(camera->viewport[0]), float_text(camera->viewport[1]),
                        float_text(camera->viewport[2]), float_text(camera->viewport[3])});
  add_value(node, "fov", camera->fov);
  add_value(node, "fov_aux", camera->fov_aux);
  add_value(node, "near", camera->z_near);
  add_value(node, "far", camera->z_far);
  describe_transformation(node, "transformation", camera->transformation);
  describe_controllers(node, *camera);
}

void describe_fog(DescriptionNode& parent, const Fog& fog) {
  // All four conditions must hold to drop the fog: a disabled fog with a density of 0.5 is still
  // written, so its settings are not lost.
  if (!fog.enabled && fog.density == 0.0f && fog.color == Kite::Color() && fog.controllers().empty()) return;
  DescriptionNode& node = parent.add("fog");
  node.add("enabled", {bool_text(fog.enabled)});
  add_value(node, "density", fog.density);
  node.add("color", {hex_text(fog.color.ToARGB())});
  describe_controllers(node, fog);
}

const char* stream_word(StreamForm form) { return form == StreamForm::legacy ? "legacy" : "current"; }

void describe_format(DescriptionNode& parent, const A3dFormat& format) {
  DescriptionNode& node = parent.add("format");
  add_value(node, "file", format.file);
  add_value(node, "object", format.object);
  add_value(node, "mesh", format.mesh);
  add_value(node, "morph", format.morph);
  add_value(node, "material", format.material);
  add_value(node, "map", format.map);
  add_value(node, "frame", format.frame);
  node.add("stream", {stream_word(format.stream)});
}

// Joins the versions and stream form from the format with the loop flag and sounds from the
// animation, which build_sound_script takes apart again. A stop time of 0 and flags that are off
// are left out.
void describe_sound_script(DescriptionNode& parent, const Animation& animation, const SoundScriptFormat& format) {
  DescriptionNode& node = parent.add("sound_script");
  add_value(node, "version", format.script);
  add_value(node, "record", format.record);
  node.add("stream", {stream_word(format.stream)});
  node.add("looped", {bool_text(animation.sounds_looped())});
  for (const auto& sound : animation.sounds()) {
    DescriptionNode& described = node.add("sound", {sound->name});
    add_value(described, "start", sound->start_time);
    if (sound->stop_time != 0.0f) add_value(described, "stop", sound->stop_time);
    if (sound->looped) described.add("looped", {bool_text(true)});
    if (sound->fade_in) described.add("fade_in", {bool_text(true)});
  }
}

}  // namespace

// Parts go out in a fixed order, with the format first. The sounds are written inside the sound
// script's block, so without a sound script format they do not appear in the tree. The pointers in
// the object list are followed without a test and must not be null, whereas a camera may be.
DescriptionNode describe_animation(const Animation& animation, const A3dFormat& format,
                                   const std::optional<SoundScriptFormat>& sound_script) {
  DescriptionNode root{"animation", {}, {}, 0};
  describe_format(root, format);
  if (animation.hardware_transform()) root.add("hardware_transform", {bool_text(true)});
  // Both numbers are written as soon as one differs from -1: 7 and -1 give "reserved 7 -1", as the
  // reader takes two values.
  if (animation.reserved_value(0) != -1 || animation.reserved_value(1) != -1)
    root.add("reserved", {int_text(animation.reserved_value(0)), int_text(animation.reserved_value(1))});
  for (const auto& object : animation.objects()) describe_object(root, *object);
  for (const auto& [name, controller] : animation.controllers())
    describe_transformation(root, "transformation", controller).values.push_back(name);
  for (const auto& [name, camera] : animation.cameras()) describe_camera(root, name, camera.get());
  if (animation.camera_track()) describe_track(root, "camera_track", *animation.camera_track());
  describe_fog(root, animation.fog());
  if (sound_script) describe_sound_script(root, animation, *sound_script);
  return root;
}

}  // namespace a3dtool
