/*
 * Evaluates a loaded scene at a time the caller chooses and answers questions about its length,
 * attachment points, objects and textures. set_time passes the time down to the objects, then
 * picks the camera from the track and updates it, then the fog, leaving the results in those
 * parts. play_time reads controller ranges without evaluating anything. The lookups of named
 * transformations evaluate their controller on the spot, so they need no set_time, except that the
 * matrix for attaching also uses the active camera's current view.
 */
#include "animation/Animation.hpp"

#include "animation/Camera.hpp"
#include "animation/DiscreteInterpolator.hpp"
#include "animation/Object.hpp"
#include "animation/SoundLayer.hpp"
#include "corva/ProfileScope.hpp"

namespace corva::kite::a3d {

namespace {

// Bounds of play_time before any controller counts: a result still at one of
// them means that nothing counted.
constexpr float no_start = 3.4028235e38f;
constexpr float no_end = 1.1754944e-38f;

// The earliest start and latest end of the controllers with a time range.
struct PlayRange {
  float first = no_start;
  float last = no_end;

  // Equal ends mean no time range and are skipped. Ranges 0 to 2, 1 to 5 and 3 to 3 give first 0
  // and last 5, so the result is 5: the latest end, not the end less the start.
  void take(float begin, float end) {
    if (begin == end) return;
    if (begin < first) first = begin;
    if (end > last) last = end;
  }
  void take(const g::Controller& controller) { take(controller.begin(), controller.end()); }
  void take_list(const g::ControlledObjMixin& part) {
    for (const auto& controller : part.controllers())
      if (controller) take(*controller);
  }
  float result() const { return first == no_start || last == no_end ? 0.0f : last; }
};

// Cheapest tests first: visibility and alpha are updated before they are tested, and an object
// that fails keeps its older transformation and morph values.
void update_object(Object& object, float t) {
  object.update(t);
  if (!(object.visibility > 0.0f)) return;
  object.material.update(t);
  if (!(object.material.alpha > 0.0f) || !object.material.map.image()) return;
  object.transformation.update(t);
  if (object.use_discrete_transformation) object.discrete_transformation.update(t);
  object.morph.update(t);
}

}  // namespace

Animation::Animation() = default;

Animation::~Animation() {
  // Without a sound layer there is nothing to give the ids back to.
  SoundLayer* layer = sound_layer();
  if (!layer) return;
  for (const auto& sound : sounds_)
    for (const std::int32_t id : sound->sound_ids) layer->unload_sound(id);
}

void Animation::set_time(float t) {
  ProfileScope scope("a3d::Animation::set_time");
  if (t == evaluated_time_) return;
  for (const auto& object : objects_) update_object(*object, t);
  if (camera_track_) {
    std::string name = camera_track_->value(t);
    // The map is searched only when the track's name changes. A name without a camera leaves
    // camera_ null; otherwise it borrows from the pointer that cameras_ owns.
    if (name != camera_name_) {
      const auto found = cameras_.find(name);
      camera_ = found == cameras_.end() ? nullptr : found->second.get();
      camera_name_ = std::move(name);
    }
  }
  // Comes after the track, so that a camera just switched to is evaluated at this same time.
  if (camera_) camera_->update(t);
  if (fog_.enabled) fog_.update(t);
  evaluated_time_ = t;
}

float Animation::play_time() const {
  ProfileScope scope("Animation::play_time()");
  PlayRange range;
  for (const auto& object : objects_) {
    range.take(object->transformation);
    if (object->use_discrete_transformation) range.take(object->discrete_transformation);
    range.take_list(object->material);
    range.take_list(object->material.map);
    range.take_list(object->material.second_map);
    range.take_list(*object);
    range.take_list(object->morph);
  }
  // Counted even while the fog is disabled, unlike in set_time.
  range.take_list(fog_);
  for (const auto& [name, controller] : controllers_) range.take(controller);
  if (camera_track_) {
    range.take(camera_track_->first_time(), camera_track_->last_time());
    // A file's camera track always has keys: the reader refuses one without.
    const auto last_camera = cameras_.find(camera_track_->key_at(camera_track_->key_count() - 1).value);
    // Of the cameras, only the one named by the track's last key adds to the length.
    if (last_camera != cameras_.end() && last_camera->second) {
      range.take(last_camera->second->transformation);
      range.take_list(*last_camera->second);
    }
  }
  return range.result();
}

// On an unknown name placement is left untouched, so callers supply their own fallback.
bool Animation::named_placement(const std::string& name, float t, math::Matrix4& placement) {
  const auto found = controllers_.find(name);
  if (found == controllers_.end()) return false;
  g::TransformationController& controller = found->second;
  math::Matrix4 evaluated;
  controller.evaluate(controller.local_time(t), evaluated);
  placement = controller.pivot() * evaluated;
  return true;
}

math::Matrix4 Animation::named_controller_matrix(const std::string& name, float t) {
  math::Matrix4 placement;
  if (!named_placement(name, t, placement)) return math::Matrix4::identity();
  placement.multiply(math::Matrix4::diagonal(1.0f, -1.0f, 1.0f, 1.0f));
  // This view dates from the camera's last update, not from t; call set_time(t) first to have both
  // at one time.
  if (camera_) placement.multiply(camera_->view);
  return placement;
}

math::Point2<float> Animation::object_position(const std::string& name, float t) {
  math::Matrix4 placement;
  if (!named_placement(name, t, placement)) return {0.0f, 0.0f};
  // The fourth component 1 lets the translation count; an origin at (3, 5) is returned as (3, -5).
  const math::Vector4<float> origin = placement.transform(math::Vector4<float>(0.0f, 0.0f, 0.0f, 1.0f));
  return {origin.x, -origin.y};
}

bool Animation::set_texture(const std::string& name, const std::shared_ptr<Kite::Image>& image) {
  ProfileScope scope("Animation::set_texture()");
  bool replaced = false;
  // The call stands before the || so that a material is still tried after an earlier one took the
  // image.
  for (const auto& object : objects_) replaced = object->material.set_texture(name, image) || replaced;
  return replaced;
}

void Animation::find_objects(const std::string& name, Objects& found) const {
  for (const auto& object : objects_)
    if (object->name == name) found.push_back(object);
}

void Animation::load_textures(AnimationLoaderBase& loader, const std::string& prefix, std::int32_t report) {
  for (const auto& object : objects_) object->material.load_images(loader, prefix, report);
}

// The chosen camera and its name stay, so the next set_time searches cameras_ again only if the
// track gives another name.
void Animation::invalidate() {
  evaluated_time_ = -1.0f;
  chunks_time_ = -1.0f;
  chunks_.clear();
  chunks_ut_time_ = -1.0f;
  chunks_ut_.clear();
}

}  // namespace corva::kite::a3d
