/*
 * Turns a description, a tree of nodes with a word, values and children, into an animation
 * together with its format and sound script. build_animation is the entry: it hands each_child a
 * map from words to handlers, and the handlers call further builders for nested blocks. Most
 * builders start from a newly made part, so a line left out keeps that part's initial value.
 * Handlers write through references to locals or to the part itself, so these must live until
 * each_child returns. Controllers of a block are gathered in a ControllerList and attached after
 * the block is read. Bad input ends in fail.
 */
#include <functional>
#include <map>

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
using corva::RefPtr;

// The place of a word is the number of its Channel enumerator: build_channels casts the index it
// finds, so "scale_u" gives 2. describe_animation.cpp has its own table in the same order, and
// both must change together with the enum.
const char* const channel_words[] = {"offset_u", "offset_v", "scale_u", "scale_v", "angle"};

// Calls the handler of each child's word; a word without handler fails.
using Handlers = std::map<std::string, std::function<void(const DescriptionNode&)>>;

// Children are handled in written order, and a word that comes again runs its handler again, which
// is how repeated lines such as "key" or "vertex" add up. Nothing requires a word to be present,
// so a caller sets its defaults beforehand.
void each_child(const DescriptionNode& node, const Handlers& handlers) {
  for (const DescriptionNode& child : node.children) {
    const auto handler = handlers.find(child.word);
    // An unknown word ends the reading instead of being passed over. The next line goes through
    // the iterator, so the code depends on fail not returning.
    if (handler == handlers.end()) fail(child, "\"" + child.word + "\" has no place in \"" + node.word + "\"");
    handler->second(child);
  }
}

// take returns the index after the last value it used. Comparing that with the number of values
// refuses a surplus: for a float, a line with two numbers gives end 1 against size 2.
template <class T>
void take_all(const DescriptionNode& node, T& value) {
  const std::size_t end = take(node, 0, value);
  if (end != node.values.size()) fail(node, "\"" + node.word + "\" takes " + std::to_string(end) + " values");
}

// The handler keeps a reference, so the value must outlive the handler map. A second line of the
// same word overwrites what the first one stored.
template <class T>
std::function<void(const DescriptionNode&)> into(T& value) {
  return [&value](const DescriptionNode& node) { take_all(node, value); };
}

std::function<void(const DescriptionNode&)> into_flag(bool& value) {
  return [&value](const DescriptionNode& node) { value = bool_value(node, 0); };
}

// Fills a track that exists already, adding to the keys it may hold. A "times" line is kept aside
// and applied after the keys, so it may stand anywhere in the block. has_own_times in
// describe_animation.cpp takes a track's times to follow its first and last key, so keys added
// after set_times could move them again.
template <class Track>
void build_track(const DescriptionNode& node, Track& track) {
  bool own_times = false;
  float first = 0.0f;
  float last = 0.0f;
  each_child(node, {
                       {"times",
                        [&](const DescriptionNode& times) {
                          own_times = true;
                          first = float_value(times, 0);
                          last = float_value(times, 1);
                        }},
                       {"key",
                        [&](const DescriptionNode& key) {
                          typename Track::Value value{};
                          // Value 0 is the time, and the track's value starts at 1. With a
                          // three-part vector the line has four values and take ends at 4, which
                          // equals the size; a longer line fails.
                          const std::size_t end = take(key, 1, value);
                          if (end != key.values.size()) fail(key, "a key takes a time and its value");
                          track.add_key({value, float_value(key, 0)});
                        }},
                   });
  // Without a "times" line the track keeps the times its keys gave it.
  if (own_times) track.set_times(first, last);
}

// A new track is made for the line, so a second line of the same word replaces the first track. A
// block without the line leaves the pointer null, while the word alone gives an empty track; the
// two cases stay distinct in the controller.
template <class Track>
std::function<void(const DescriptionNode&)> into_shared_track(RefPtr<Track>& track) {
  return [&track](const DescriptionNode& node) {
    track = RefPtr<Track>(new Track());
    build_track(node, *track);
  };
}

// The handlers of the fields every controller has.
Handlers controller_field_handlers(g::Controller& controller) {
  // The lambdas capture a reference parameter and so refer to the controller itself: the map may
  // outlive this call, but not the controller. Callers add their own words with insert, which
  // keeps a handler already there, so a new word must differ from these five.
  return {
      {"enabled", [&](const DescriptionNode& node) { controller.set_enabled(bool_value(node, 0)); }},
      {"remove", [&](const DescriptionNode& node) { controller.set_remove(bool_value(node, 0)); }},
      {"mode", [&](const DescriptionNode& node) { controller.set_mode(int_value(node, 0)); }},
      {"offset", [&](const DescriptionNode& node) { controller.set_offset(float_value(node, 0)); }},
      {"speed", [&](const DescriptionNode& node) { controller.set_speed(float_value(node, 0)); }},
  };
}

// Builds in place on a controller the caller owns. The values are gathered in locals and set once
// the block is read. Position, rotation, scale and pivot start from what the controller holds, so
// a missing line leaves them unchanged.
template <class P, class R>
void build_transformation(const DescriptionNode& node, g::TransformationControllerBase<P, R>& controller) {
  Handlers handlers = controller_field_handlers(controller);
  math::Vector3<float> position = controller.position();
  math::Quaternion<float> rotation = controller.rotation();
  math::Vector3<float> scale = controller.scale();
  math::Matrix4 pivot = controller.pivot();
  // Unlike the values above, the tracks start null and are set in any case. A block without a
  // track line therefore leaves the controller without that track, even if an earlier block for
  // the same controller had given it one.
  RefPtr<P> position_track;
  RefPtr<R> rotation_track;
  RefPtr<P> scale_track;
  handlers.insert({{"position", into(position)},
                   {"rotation", into(rotation)},
                   {"scale", into(scale)},
                   {"pivot", into(pivot)},
                   {"position_track", into_shared_track(position_track)},
                   {"rotation_track", into_shared_track(rotation_track)},
                   {"scale_track", into_shared_track(scale_track)}});
  each_child(node, handlers);
  controller.set_position(position);
  controller.set_rotation(rotation);
  controller.set_scale(scale);
  controller.set_pivot(pivot);
  controller.set_position_track(std::move(position_track));
  controller.set_rotation_track(std::move(rotation_track));
  controller.set_scale_track(std::move(scale_track));
}

// The map arrives with the common fields and is completed here. The added handlers refer to locals
// of this function, so the caller must not use the map again after the call. A missing "track"
// line sets a null track.
template <class T>
void build_linear(const DescriptionNode& node, Handlers& handlers, g::LinearController<T>& controller) {
  T value = controller.default_value();
  RefPtr<typename g::LinearController<T>::Track> track;
  handlers.insert({{"default", into(value)}, {"track", into_shared_track(track)}});
  each_child(node, handlers);
  controller.set_default_value(value);
  controller.set_track(std::move(track));
}

// Serves both visibility controllers, which differ in the type of their track. Without a "track"
// line the interpolator is set to null. As in build_linear, the map is spent after this call.
template <class Track>
void build_visibility(const DescriptionNode& node, Handlers& handlers, VisibilityControllerBase<Track>& controller) {
  RefPtr<Track> track;
  handlers.insert({{"track", into_shared_track(track)}});
  each_child(node, handlers);
  controller.set_interpolator(std::move(track));
}

// A block without "frames" gives a sequence of 0 frames, while a missing "duration" keeps the one
// a new sequence has.
std::shared_ptr<TextureAnimation> build_sequence(const DescriptionNode& node) {
  auto sequence = std::make_shared<TextureSequence>();
  std::int32_t frames = 0;
  float duration = sequence->frame_duration();
  float start = 0.0f;
  each_child(node, {{"frames", into(frames)}, {"duration", into(duration)}, {"start", into(start)}});
  sequence->set_frame_count(frames);
  sequence->set_frame_duration(duration);
  sequence->set_start_time(start);
  return sequence;
}

// Names and track go straight into the switcher as their lines are read; the frame count and the
// times wait in locals until the block ends. The count comes from its own line and is not derived
// from the names, so three names without a "frames" line still set a count of 0.
std::shared_ptr<TextureAnimation> build_switcher(const DescriptionNode& node) {
  auto switcher = std::make_shared<TextureSwitcher>();
  std::int32_t frames = 0;
  float start = 0.0f;
  float end = switcher->end_time();
  each_child(node, {{"frames", into(frames)},
                    {"start", into(start)},
                    {"end", into(end)},
                    {"names", [&](const DescriptionNode& names) { switcher->set_names(names.values); }},
                    {"track", [&](const DescriptionNode& track) { build_track(track, switcher->frames()); }}});
  switcher->set_frame_count(frames);
  switcher->set_start_time(start);
  switcher->set_end_time(end);
  return switcher;
}

// Both words write the same pointer, so the last block wins. With neither, the controller is given
// a null animation, which describe_texture_animation in turn writes as no block.
void build_texture_animation(const DescriptionNode& node, Handlers& handlers, TextureAnimationController& controller) {
  std::shared_ptr<TextureAnimation> animation;
  handlers.insert({{"sequence", [&](const DescriptionNode& child) { animation = build_sequence(child); }},
                   {"switcher", [&](const DescriptionNode& child) { animation = build_switcher(child); }}});
  each_child(node, handlers);
  controller.set_animation(std::move(animation));
}

// The channel's word is the first value of the "channel" line, and its default and track are
// children. The handlers inside refer to this call's locals, so they are used up before the outer
// handler returns.
template <class Track>
void build_channels(const DescriptionNode& node, Handlers& handlers,
                    TextureTransformationControllerBase<Track>& controller) {
  using Base = TextureTransformationControllerBase<Track>;
  handlers.insert({{"channel", [&](const DescriptionNode& channel_node) {
                      const std::string& word = text_value(channel_node, 0);
                      int c = 0;
                      while (c < 5 && word != channel_words[c]) ++c;
                      // The search stops at 5 if no word matched, one past the last index of the
                      // table. Failing here keeps the cast below to the numbers 0 to 4.
                      if (c == 5) fail(channel_node, "\"" + word + "\" names no channel");
                      const auto channel = static_cast<typename Base::Channel>(c);
                      // Starts from the controller's present default, so a block with just a
                      // "track" writes the same number back.
                      float value = controller.channel_default(channel);
                      each_child(channel_node, {{"default", into(value)},
                                                {"track", [&](const DescriptionNode& track) {
                                                   // The track is part of the controller and is filled
                                                   // in place. Two blocks for one channel therefore add
                                                   // their keys to the same track, unlike shared
                                                   // tracks, where the later line replaces the earlier.
                                                   build_track(track, controller.channel(channel));
                                                 }}});
                      controller.set_channel_default(channel, value);
                    }}});
  each_child(node, handlers);
}

// Makes the controller named by the line's first value and fills it from the children. The common
// fields are joined by the words of its class, so a word of another class fails in each_child.
RefPtr<g::Controller> build_controller(const DescriptionNode& node) {
  const std::string& word = text_value(node, 0);
  // A null pointer keeps an empty place in the controller list, so that the controllers after it
  // stay at their positions. describe_controller writes the same word for such a place.
  if (word == "none") return {};
  ControllerKind kind;
  if (!kind_named(word, kind)) fail(node, "\"" + word + "\" names no controller");
  RefPtr<g::Controller> controller = make_controller(kind);
  Handlers handlers = controller_field_handlers(*controller);
  g::Controller* c = controller.get();
  // The class found here decides which further words the block may hold, and the branch is also
  // what reads the block. A new kind thus needs a branch here and in describe_controller, besides
  // its row in controller_kinds.cpp. The first branch serves every linear controller of a float,
  // whichever kind it is.
  if (auto* linear = dynamic_cast<g::LinearController<float>*>(c))
    build_linear(node, handlers, *linear);
  else if (auto* colour = dynamic_cast<g::LinearController<RgbaF>*>(c))
    build_linear(node, handlers, *colour);
  else if (auto* visibility = dynamic_cast<VisibilityController*>(c))
    build_visibility(node, handlers, *visibility);
  else if (auto* discrete = dynamic_cast<DiscreteVisibilityController*>(c))
    build_visibility(node, handlers, *discrete);
  else if (auto* texture = dynamic_cast<TextureAnimationController*>(c))
    build_texture_animation(node, handlers, *texture);
  else if (auto* transformation = dynamic_cast<TextureTransformationController*>(c))
    build_channels(node, handlers, *transformation);
  else if (auto* discrete_transformation = dynamic_cast<DiscreteTextureTransformationController*>(c))
    build_channels(node, handlers, *discrete_transformation);
  return controller;
}

// Gathers the "controller" lines of a block; the part's list takes them in
// their order once the block is read.
class ControllerList {
 public:
  // The handler captures this, so the list must stay in place and outlive the each_child call that
  // uses it.
  std::function<void(const DescriptionNode&)> handler() {
    return [this](const DescriptionNode& node) { controllers_.push_back(build_controller(node)); };
  }
  // Each is added at the front, so the last goes first.
  void give_to(g::ControlledObj& part) {
    // Lines A, B, C are added as C, B, A; with each going to the front, the part ends up with A,
    // B, C. Null entries from "none" are passed on like the others.
    for (auto controller = controllers_.rbegin(); controller != controllers_.rend(); ++controller)
      part.add_controller(*controller);
  }

 private:
  std::vector<RefPtr<g::Controller>> controllers_;
};

std::uint16_t index_value(const DescriptionNode& node, std::size_t at) {
  const std::int32_t index = int_value(node, at);
  // The range is checked before the cast, which would otherwise wrap silently: 70000 would become
  // 4464.
  if (index < 0 || index > 0xFFFF) fail(node, "an index lies from 0 to 65535");
  return static_cast<std::uint16_t>(index);
}

// Indices are appended, so several lines join into one list in written order, and a line without
// values adds nothing.
std::function<void(const DescriptionNode&)> into_indices(std::vector<std::uint16_t>& indices) {
  return [&indices](const DescriptionNode& node) {
    for (std::size_t at = 0; at < node.values.size(); ++at) indices.push_back(index_value(node, at));
  };
}

// A vertex line has six values: the position at 0 to 2, u at 3, v at 4 and the colour at 5. The
// vertex is added after the count has been checked, so a line of the wrong length adds none.
std::function<void(const DescriptionNode&)> into_vertices(std::vector<MeshVertex>& vertices) {
  return [&vertices](const DescriptionNode& node) {
    MeshVertex vertex;
    std::size_t at = take(node, 0, vertex.position);
    // The inner take reads u and returns the index where v begins; the outer one then returns the
    // index of the colour.
    at = take(node, take(node, at, vertex.u), vertex.v);
    vertex.color = uint_value(node, at);
    if (at + 1 != node.values.size()) fail(node, "a vertex takes x, y, z, u, v and a colour");
    vertices.push_back(vertex);
  };
}

// Lines append to the mesh's own lists, so a second "mesh" block in an object adds its vertices
// and indices to those of the first, while its centre replaces the earlier one.
void build_mesh(const DescriptionNode& node, Mesh& mesh) {
  each_child(node, {{"center", into(mesh.center)},
                    {"vertex", into_vertices(mesh.vertices)},
                    {"indices", into_indices(mesh.indices)}});
}

void build_morph(const DescriptionNode& node, MeshMorph& morph) {
  ControllerList controllers;
  each_child(node, {{"frame",
                     [&](const DescriptionNode& frame) {
                       // The frame is added before its block is read, so a frame without vertices
                       // still takes its place. The reference from back() holds during the nested
                       // each_child because no frame is added there.
                       morph.frames.emplace_back();
                       each_child(frame, {{"vertex", into_vertices(morph.frames.back())}});
                     }},
                    {"frame_keys", [&](const DescriptionNode& keys) { build_track(keys, morph.frame_keys); }},
                    {"indices", into_indices(morph.indices)},
                    {"center",
                     [&](const DescriptionNode& centre) {
                       // Here "center" may come several times and each line adds a centre, whereas
                       // in a mesh it sets a single one.
                       morph.centers.emplace_back();
                       take_all(centre, morph.centers.back());
                     }},
                    {"controller", controllers.handler()}});
  controllers.give_to(morph);
}

MapFrame build_frame(const DescriptionNode& node) {
  MapFrame frame;
  // Makes a handler for a fixed number of integers. The pointer and count are captured by value
  // because the parameters are gone once the handler is returned; the arrays pointed to belong to
  // the local frame, which lives through each_child.
  const auto ints = [](std::int32_t* values, std::size_t count) {
    return [values, count](const DescriptionNode& line) {
      if (line.values.size() != count) fail(line, "\"" + line.word + "\" takes " + std::to_string(count) + " values");
      for (std::size_t at = 0; at < count; ++at) values[at] = int_value(line, at);
    };
  };
  each_child(node, {{"name", [&](const DescriptionNode& line) { frame.name = text_value(line, 0); }},
                    {"uv",
                     [&](const DescriptionNode& line) {
                       // The count must be exactly 4; the loop alone would ignore a fifth value.
                       if (line.values.size() != 4) fail(line, "\"uv\" takes 4 values");
                       for (std::size_t at = 0; at < 4; ++at) frame.uv_rect[at] = float_value(line, at);
                     }},
                    {"offset", ints(frame.offset, 2)},
                    {"source", ints(frame.source_size, 2)},
                    {"rect", ints(frame.rect, 4)}});
  return frame;
}

// Serves both maps of a material. Frames keep the order of their lines, and the controllers are
// handed over after the block is read.
void build_map(const DescriptionNode& node, Map& map) {
  ControllerList controllers;
  each_child(node, {{"texture", [&](const DescriptionNode& line) { map.texture_name = text_value(line, 0); }},
                    {"wrap",
                     [&](const DescriptionNode& line) {
                       map.wrap_u = bool_value(line, 0);
                       map.wrap_v = bool_value(line, 1);
                     }},
                    {"frame", [&](const DescriptionNode& frame) { map.frames.push_back(build_frame(frame)); }},
                    {"controller", controllers.handler()}});
  controllers.give_to(map);
}

void build_material(const DescriptionNode& node, Material& material) {
  ControllerList controllers;
  each_child(node, {{"alpha", into(material.alpha)},
                    {"diffuse",
                     [&](const DescriptionNode& line) {
                       Kite::Color& colour = material.diffuse_color;
                       // The fourth value may be left out: "diffuse 255 128 0" gives an alpha of
                       // 255. describe_material writes four values, so the fallback serves shorter
                       // lines written otherwise.
                       colour = Kite::Color(int_value(line, 0), int_value(line, 1), int_value(line, 2),
                                            line.values.size() > 3 ? int_value(line, 3) : 255);
                     }},
                    {"two_sided", into_flag(material.two_sided)},
                    {"draw_mode", into(material.draw_mode)},
                    {"map", [&](const DescriptionNode& map) { build_map(map, material.map); }},
                    {"second_map", [&](const DescriptionNode& map) { build_map(map, material.second_map); }},
                    {"controller", controllers.handler()}});
  controllers.give_to(material);
}

// Lines write straight into a new object, so fields without a line keep their initial values;
// describe_object relies on this when it leaves out fields. The two transformations and the
// controllers of mesh morph, material and maps are built by their own blocks, while "controller"
// lines directly in this block go to the object.
std::shared_ptr<Object> build_object(const DescriptionNode& node) {
  auto object = std::make_shared<Object>();
  ControllerList controllers;
  each_child(node, {{"name", [&](const DescriptionNode& line) { object->name = text_value(line, 0); }},
                    {"render_mode", into(object->render_mode)},
                    {"visibility", into(object->visibility)},
                    {"sort_bias", into(object->sort_bias)},
                    {"sort_reference",
                     [&](const DescriptionNode& line) { object->sort_reference = text_value(line, 0); }},
                    {"use_discrete_transformation", into_flag(object->use_discrete_transformation)},
                    {"transformation",
                     [&](const DescriptionNode& child) { build_transformation(child, object->transformation); }},
                    {"discrete_transformation",
                     [&](const DescriptionNode& child) { build_transformation(child, object->discrete_transformation); }},
                    {"mesh", [&](const DescriptionNode& child) { build_mesh(child, object->mesh); }},
                    {"morph", [&](const DescriptionNode& child) { build_morph(child, object->morph); }},
                    {"material", [&](const DescriptionNode& child) { build_material(child, object->material); }},
                    {"controller", controllers.handler()}});
  controllers.give_to(*object);
  return object;
}

std::shared_ptr<Camera> build_camera(const DescriptionNode& node) {
  // The first value is the camera's name, and "none" as the second stands for a name without a
  // camera. The null pointer is still stored under the name by build_animation, and children of
  // such a line are not read.
  if (node.values.size() > 1 && node.values[1] == "none") return {};
  auto camera = std::make_shared<Camera>();
  ControllerList controllers;
  each_child(node, {{"viewport",
                     [&](const DescriptionNode& line) {
                       // The four values fill the viewport by position, so a shorter or longer
                       // line is refused before any of them is stored.
                       if (line.values.size() != 4) fail(line, "\"viewport\" takes 4 values");
                       for (std::size_t at = 0; at < 4; ++at) camera->viewport[at] = float_value(line, at);
                     }},
                    {"fov", into(camera->fov)},
                    {"fov_aux", into(camera->fov_aux)},
                    {"near", into(camera->z_near)},
                    {"far", into(camera->z_far)},
                    {"transformation",
                     [&](const DescriptionNode& child) { build_transformation(child, camera->transformation); }},
                    {"controller", controllers.handler()}});
  controllers.give_to(*camera);
  return camera;
}

void build_fog(const DescriptionNode& node, Fog& fog) {
  ControllerList controllers;
  each_child(node, {{"enabled", into_flag(fog.enabled)},
                    {"density", into(fog.density)},
                    {"color", [&](const DescriptionNode& line) { fog.color = Kite::Color(uint_value(line, 0)); }},
                    {"controller", controllers.handler()}});
  controllers.give_to(fog);
}

StreamForm stream_form(const DescriptionNode& node) {
  const std::string& word = text_value(node, 0);
  if (word == "current") return StreamForm::current;
  if (word == "legacy") return StreamForm::legacy;
  // fail does not come back, so no result is needed for this path. The words must match those of
  // stream_word in describe_animation.cpp.
  fail(node, "a stream is current or legacy");
}

// Versions are stored per kind of part, and a part without a line keeps the version a new
// A3dFormat holds.
A3dFormat build_format(const DescriptionNode& node) {
  A3dFormat format;
  each_child(node, {{"file", into(format.file)},
                    {"object", into(format.object)},
                    {"mesh", into(format.mesh)},
                    {"morph", into(format.morph)},
                    {"material", into(format.material)},
                    {"map", into(format.map)},
                    {"frame", into(format.frame)},
                    {"stream", [&](const DescriptionNode& line) { format.stream = stream_form(line); }}});
  return format;
}

// The block feeds two places: the versions and the stream form go into the returned format, while
// the loop flag and the sounds go into the animation. Losing the result would therefore still
// leave the sounds in place.
SoundScriptFormat build_sound_script(const DescriptionNode& node, Animation& animation) {
  SoundScriptFormat format;
  each_child(node, {{"version", into(format.script)},
                    {"record", into(format.record)},
                    {"stream", [&](const DescriptionNode& line) { format.stream = stream_form(line); }},
                    {"looped", [&](const DescriptionNode& line) { animation.set_sounds_looped(bool_value(line, 0)); }},
                    {"sound", [&](const DescriptionNode& line) {
                       auto sound = std::make_shared<Animation::SoundInfo>();
                       sound->name = text_value(line, 0);
                       each_child(line, {{"start", into(sound->start_time)},
                                         {"stop", into(sound->stop_time)},
                                         {"looped", into_flag(sound->looped)},
                                         {"fade_in", into_flag(sound->fade_in)}});
                       // The sound is added once its own block is read, so the sounds stand in the
                       // order of their lines. The pointer is moved, and sound is not used
                       // afterwards.
                       animation.sounds().push_back(std::move(sound));
                     }}});
  return format;
}

}  // namespace

// Takes the root node and returns the animation with what is needed to write it again. Blocks may
// come in any order, as the handlers depend on nothing another block sets; repeated "object" lines
// add up.
DescribedAnimation build_animation(const DescriptionNode& node) {
  if (node.word != "animation") fail(node, "a description begins with \"animation\"");
  // The format and the sound script start out as empty values and keep them if the description has
  // no such block.
  DescribedAnimation built{std::make_unique<Animation>(), {}, {}};
  Animation& animation = *built.animation;
  // The two numbers are set with one call at the end, so they are gathered here.
  // describe_animation leaves the line out when both are -1, and these starting values bring that
  // pair back.
  std::int32_t reserved[2] = {-1, -1};
  each_child(node, {{"format", [&](const DescriptionNode& child) { built.format = build_format(child); }},
                    {"hardware_transform",
                     [&](const DescriptionNode& line) { animation.set_hardware_transform(bool_value(line, 0)); }},
                    {"reserved",
                     [&](const DescriptionNode& line) {
                       reserved[0] = int_value(line, 0);
                       reserved[1] = int_value(line, 1);
                     }},
                    {"object", [&](const DescriptionNode& child) { animation.objects().push_back(build_object(child)); }},
                    {"transformation",
                     [&](const DescriptionNode& child) {
                       // Looking up the name creates the controller if it is new. A second block
                       // with the same name builds on the same controller: its values stay unless
                       // a line changes them, but its tracks are replaced or dropped.
                       build_transformation(child, animation.controllers()[text_value(child, 0)]);
                     }},
                    {"camera",
                     [&](const DescriptionNode& child) { animation.cameras()[text_value(child, 0)] = build_camera(child); }},
                    {"camera_track",
                     [&](const DescriptionNode& child) {
                       // A new track is made before it is filled, so a second "camera_track"
                       // starts over instead of adding keys to the first.
                       animation.camera_track() = std::make_shared<Animation::CameraTrack>();
                       build_track(child, *animation.camera_track());
                     }},
                    {"fog", [&](const DescriptionNode& child) { build_fog(child, animation.fog()); }},
                    {"sound_script",
                     [&](const DescriptionNode& child) { built.sound_script = build_sound_script(child, animation); }}});
  animation.set_reserved_values(reserved[0], reserved[1]);
  return built;
}

}  // namespace a3dtool
