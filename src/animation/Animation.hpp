#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "animation/Fog.hpp"
#include "engine/RenderChunk3D.hpp"
#include "engine/Color.hpp"
#include "engine/Image.hpp"
#include "animation/TransformationController.hpp"
#include "corva/math/Matrix4.hpp"
#include "corva/math/Point2.hpp"
#include "corva/math/Rectangle2.hpp"

namespace Kite {
class Graphics;
}

namespace corva::io {
class IStream;
}

namespace corva::g {
template <class Key>
class DiscreteInterpolator;
}  // namespace corva::g

namespace corva::kite::a3d {

class AnimationLoaderBase;
class Camera;
class Material;
class Object;

// One animation as loaded from an ".a3d" file and its ".snd" sound script: a
// small 3-D scene of objects, named transformations that serve as attachment
// points, cameras with a track that switches between them, a fog and timed
// sounds. It has no clock of its own: callers evaluate it at a time of their
// choosing, and it remembers the last time evaluated so that several calls
// for one time cost nothing. Shared by any number of playing instances, used
// by one thread at a time.
class Animation {
 public:
  using CameraTrack = g::DiscreteInterpolator<g::DiscreteKey<std::string>>;
  using Objects = std::vector<std::shared_ptr<Object>>;
  using Cameras = std::map<std::string, std::shared_ptr<Camera>>;
  using NamedControllers = std::map<std::string, g::TransformationController>;

  // One timed sound of the sound script.
  struct SoundInfo {
    std::string name;                 // base name of the sound files
    std::vector<std::int32_t> sound_ids;  // the loaded variants, one picked at each start
    bool fade_in = false;
    bool looped = false;
    float start_time = 0.0f;
    float stop_time = 0.0f;  // 0: never stopped by time
  };
  using Sounds = std::vector<std::shared_ptr<SoundInfo>>;

  // The screen-space triangles of one object, drawn as a list (three vertices
  // each) with its material; chunks are sorted by depth, the deepest first.
  struct RenderChunk {
    std::vector<Kite::TriVertex> vertices;
    const Material* material = nullptr;
    float depth = -1000000.0f;
    float alpha = 0.0f;  // material alpha × object visibility
  };
  using RenderChunks = std::vector<std::shared_ptr<RenderChunk>>;

  // The object-space triangles of one object with what a 3-D display needs
  // to place them; deepest first as well.
  struct RenderChunkUT : Kite::RenderChunk3D {
    const Material* material = nullptr;
    math::Matrix4 world = math::Matrix4::identity();
    const math::Matrix4* texture_matrix = nullptr;
    const math::Matrix4* texture_matrix2 = nullptr;
    float depth = 0.0f;
    float alpha = 0.0f;
    const Object* object = nullptr;
  };
  using RenderChunksUT = std::vector<std::shared_ptr<RenderChunkUT>>;

  Animation();
  // Gives the sound ids back to the sound layer.
  ~Animation();
  Animation(const Animation&) = delete;
  Animation& operator=(const Animation&) = delete;

  // Reads one ".a3d" file into a new animation. Damage (a count or length the
  // data cannot hold, an index outside its list, a track that a controller
  // evaluates without keys, a controller in the list of a part it cannot
  // drive, data cut short) fails the whole file with a std::runtime_error
  // "Cannot read animation: ..."; an empty file is an empty animation.
  static void read(io::IStream& stream, Animation& animation);
  // Appends the sound script's timed sounds and takes its looped flag; the
  // same failures as read.
  void read_sounds(io::IStream& stream);

  // Binds the textures of every object's material from the texture cache
  // under the folder prefix, missing ones reported as report says.
  void load_textures(AnimationLoaderBase& loader, const std::string& prefix, std::int32_t report);

  // Evaluates every controller that drawing needs at time t; nothing when t
  // is the time evaluated last.
  void set_time(float t);
  // The latest end of every controller's time range, 0 when none has one.
  float play_time() const;
  // The placement of a named transformation at t for attaching an instance to
  // it: pivot × evaluated, y flipped, through the camera's view when there is
  // one; the identity for an unknown name.
  math::Matrix4 named_controller_matrix(const std::string& name, float t);
  // The origin of a named transformation at t with y negated; (0, 0) for an
  // unknown name.
  math::Point2<float> object_position(const std::string& name, float t);
  // Shows image in place of every first-map texture of that name (Material's
  // set_texture); answers whether any material took it.
  bool set_texture(const std::string& name, const std::shared_ptr<Kite::Image>& image);
  // Appends every object of that exact name, in object order.
  void find_objects(const std::string& name, Objects& found) const;
  // Forgets every evaluation and every chunk, so that the next call
  // evaluates anew.
  void invalidate();

  // The chunks of every visible, textured object at t, in the animation's
  // 2-D space (through the active camera, or with y flipped without one,
  // and half a pixel up and left); rebuilt only when t changes. With a
  // camera, a chunk wholly behind it is left out; at most the last entry is
  // empty.
  const RenderChunks& get_render_chunks(float t);
  // The box of every chunk vertex at t; (0, 0, 0, 0) without chunks.
  math::Rectangle2<float> dimensions(float t);
  // The object-space chunks at t, ordered by the depth of each object's
  // reference point seen through view; rebuilt only when t or view changes.
  const RenderChunksUT& get_render_chunks_ut(float t, const math::Matrix4& view);

  // Draws the animation at t through placement (applied after the
  // animation's own 2-D space), each chunk tinted by color. A draw_mode of
  // -1 keeps every material's mode, any other replaces it; a filter of -1
  // draws every chunk, any other only those whose material has that mode.
  // The untransformed path when hardware_transform is set, else the
  // transformed one. The drawing context's state comes back as it was.
  void render(Kite::Graphics& g, const math::Matrix4& placement, float t, const Kite::Color& color,
              std::int32_t draw_mode, std::int32_t filter);
  // Transforms every vertex here and draws batches of screen triangles.
  void render_t(Kite::Graphics& g, const math::Matrix4& placement, float t, const Kite::Color& color,
                std::int32_t draw_mode, std::int32_t filter);
  // Hands object-space chunks with their matrices to a 3-D display; other
  // displays get the transformed drawing instead.
  void render_ut(Kite::Graphics& g, const math::Matrix4& placement, float t, const Kite::Color& color,
                 std::int32_t draw_mode, std::int32_t filter);
  // render at (x, y) scaled uniformly, every chunk drawn.
  void render_at(Kite::Graphics& g, float x, float y, float t, float scale, const Kite::Color& color,
                 std::int32_t draw_mode);
  void render_at(Kite::Graphics& g, math::Point2<float> at, float t, float scale, const Kite::Color& color,
                 std::int32_t draw_mode);
  // The colour 0xAARRGGBB that the animation drawn at t and scale gives to
  // the point p of its own 2-D space; 0 where nothing covers it. Always
  // picked from the transformed geometry, so every display answers alike.
  std::uint32_t get_pixel(math::Point2<float> p, float t, float scale);

  Objects& objects() { return objects_; }
  const Objects& objects() const { return objects_; }
  Cameras& cameras() { return cameras_; }
  const Cameras& cameras() const { return cameras_; }
  std::shared_ptr<CameraTrack>& camera_track() { return camera_track_; }
  const std::shared_ptr<CameraTrack>& camera_track() const { return camera_track_; }
  NamedControllers& controllers() { return controllers_; }
  const NamedControllers& controllers() const { return controllers_; }
  Fog& fog() { return fog_; }
  const Fog& fog() const { return fog_; }
  Sounds& sounds() { return sounds_; }
  const Sounds& sounds() const { return sounds_; }

  // The active camera, chosen by the camera track at the last evaluation.
  Camera* camera() const { return camera_; }
  bool hardware_transform() const { return hardware_transform_; }
  void set_hardware_transform(bool value) { hardware_transform_ = value; }
  // Two values of newer files that nothing reads; -1 when a file has none.
  std::int32_t reserved_value(int index) const { return reserved_values_[index]; }
  void set_reserved_values(std::int32_t first, std::int32_t second) {
    reserved_values_[0] = first;
    reserved_values_[1] = second;
  }
  bool sounds_looped() const { return sounds_looped_; }
  void set_sounds_looped(bool value) { sounds_looped_ = value; }
  float evaluated_time() const { return evaluated_time_; }

 private:
  // pivot × the named controller's matrix at its local time for t; false for
  // an unknown name.
  bool named_placement(const std::string& name, float t, math::Matrix4& placement);
  // The chunk of one object at the current evaluation; false when it has
  // nothing to draw from.
  bool build_chunk(const Object& object, RenderChunk& chunk) const;
  // The untransformed chunk of one object at the current evaluation.
  void build_chunk_ut(const Object& object, RenderChunkUT& chunk) const;
  // sort_bias + z of the point through world (or the object's sort
  // reference) and the view of the last untransformed build.
  float object_depth(const Object& object, const math::Vector3<float>& point, const math::Matrix4& world,
                     float t);

  Camera* camera_ = nullptr;
  Cameras cameras_;
  std::shared_ptr<CameraTrack> camera_track_;
  std::string camera_name_;
  Objects objects_;
  NamedControllers controllers_;
  float evaluated_time_ = -1.0f;
  float chunks_time_ = -1.0f;
  RenderChunks chunks_;
  float chunks_ut_time_ = -1.0f;
  math::Matrix4 view_matrix_ = math::Matrix4::identity();
  RenderChunksUT chunks_ut_;
  bool hardware_transform_ = false;
  Fog fog_;
  std::int32_t reserved_values_[2] = {-1, -1};
  Sounds sounds_;
  bool sounds_looped_ = false;
};

}  // namespace corva::kite::a3d
