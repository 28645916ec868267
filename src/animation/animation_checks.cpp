/*
 * Searches an animation for data that would break evaluation or drawing and describes the first
 * problem in words. Small helpers return an empty string when their part is sound; FirstProblem
 * gathers their answers, and each level puts its place in front of the text. The order of the
 * checks therefore decides which problem is reported.
 */
#include "animation/animation_checks.hpp"

#include "animation/Animation.hpp"
#include "animation/Camera.hpp"
#include "animation/DiscreteInterpolator.hpp"
#include "animation/Object.hpp"

namespace corva::kite::a3d {

namespace {

// The first index of a list that lies outside a list of size items.
std::string index_problem(const std::vector<std::uint16_t>& indices, std::size_t size, const char* items) {
  // Indices count from 0: with 4 vertices, 3 passes and 4 is reported. An empty index list passes
  // even when size is 0.
  for (const std::uint16_t index : indices)
    if (index >= size) return "index " + std::to_string(index) + " of " + std::to_string(size) + " " + items;
  return {};
}

std::string list_problem(const g::ControlledObj& owner) {
  const auto& controllers = owner.controllers();
  for (std::size_t index = 0; index < controllers.size(); ++index) {
    // Empty slots are skipped but still counted, so the number in the message is the position in
    // the list.
    if (!controllers[index]) continue;
    const std::string problem = controllers[index]->problem_with(owner);
    if (!problem.empty()) return "controller " + std::to_string(index) + ": " + problem;
  }
  return {};
}

std::string morph_problem(const MeshMorph& morph) {
  // A morph without indices passes whatever its frame keys say.
  if (morph.indices.empty()) return {};
  // The centres serve as the frames' sort points: a frame shown needs both.
  const std::size_t frames = std::min(morph.frames.size(), morph.centers.size());
  for (std::size_t key = 0; key < morph.frame_keys.key_count(); ++key) {
    const std::int32_t frame = morph.frame_keys.key_at(key).value;
    // The sign is tested before the cast, which would turn -1 into a huge index. With 5 frames and
    // 3 centres, keys 0 to 2 pass and key 3 is reported.
    if (frame < 0 || static_cast<std::size_t>(frame) >= frames)
      return "frame key " + std::to_string(frame) + " of " + std::to_string(frames) + " frames with centres";
    // Frames hold their own vertex lists, so the shared indices are checked against each frame
    // that a key names.
    const std::string problem =
        index_problem(morph.indices, morph.frames[static_cast<std::size_t>(frame)].size(), "vertices");
    if (!problem.empty()) return "frame " + std::to_string(frame) + ": " + problem;
  }
  return {};
}

// Collects the first problem found, prefixed with the part it lies in.
class FirstProblem {
 public:
  void check(const char* part, const std::string& problem) {
    // Later problems are dropped, but their checks still run, since the argument is built before
    // the call.
    if (text_.empty() && !problem.empty()) text_ = std::string(part) + ": " + problem;
  }
  const std::string& text() const { return text_; }

 private:
  std::string text_;
};

std::string object_problem(const Object& object) {
  FirstProblem first;
  first.check("mesh", index_problem(object.mesh.indices, object.mesh.vertices.size(), "vertices"));
  first.check("morph", morph_problem(object.morph));
  first.check("morph", list_problem(object.morph));
  first.check("material", list_problem(object.material));
  first.check("map", list_problem(object.material.map));
  first.check("second map", list_problem(object.material.second_map));
  first.check("transformation", object.transformation.track_problem());
  first.check("discrete transformation", object.discrete_transformation.track_problem());
  first.check("controllers", list_problem(object));
  return first.text();
}

std::string quoted(const std::string& name) { return "\"" + name + "\""; }

}  // namespace

std::string animation_problem(const Animation& animation) {
  FirstProblem first;
  const Animation::Objects& objects = animation.objects();
  for (std::size_t index = 0; index < objects.size(); ++index) {
    const std::string place = "object " + std::to_string(index) + " " + quoted(objects[index]->name);
    first.check(place.c_str(), object_problem(*objects[index]));
  }
  for (const auto& [name, controller] : animation.controllers())
    first.check(("transformation " + quoted(name)).c_str(), controller.track_problem());
  for (const auto& [name, camera] : animation.cameras()) {
    if (!camera) continue;
    const std::string place = "camera " + quoted(name);
    first.check(place.c_str(), camera->transformation.track_problem());
    first.check(place.c_str(), list_problem(*camera));
  }
  // A missing camera track is accepted; one that is present needs a key.
  if (animation.camera_track() && animation.camera_track()->key_count() == 0)
    first.check("camera track", "it has no keys");
  first.check("fog", list_problem(animation.fog()));
  return first.text();
}

}  // namespace corva::kite::a3d
