/*
 * Builds a tree of description nodes from quads and named points and prints it as text. For a
 * quad, object_of joins a transformation, a mesh, a material and, if it has keys for it, a
 * visibility controller. Screen y points down and the description's y points up, so y is negated
 * wherever a position is written. The cycle functions prepare looping keys for a caller to put
 * into a quad's tracks.
 */
#include "QuadAnimation.hpp"

#include <cmath>

#include "a3dtool/DescriptionNode.hpp"

namespace contentgen {

namespace {

using a3dtool::DescriptionNode;
using a3dtool::float_text;

std::vector<std::string> floats(std::initializer_list<float> values) {
  std::vector<std::string> texts;
  for (const float value : values) texts.push_back(float_text(value));
  return texts;
}

// A rotation about the axis towards the viewer, written as the negated angle;
// the engine shows a positive angle turning counter-clockwise on screen.
std::vector<std::string> rotation_about_z(float angle) {
  // A quaternion in the order x, y, z, w, made from half the angle: a quarter turn, pi / 2, gives
  // about 0, 0, -0.707, 0.707.
  return floats({0.0f, 0.0f, std::sin(-angle / 2), std::cos(-angle / 2)});
}

// A controller of a quad that holds its end clamps its time to its keys.
void hold_end_of(DescriptionNode& controller, const Quad& quad) {
  if (quad.hold_end) controller.add("mode", {"0"});
}

void add_transformation(DescriptionNode& object, const Quad& quad, float depth) {
  DescriptionNode& transformation = object.add("transformation");
  // The mode concerns the tracks of the transformation, so a quad that stands still gets none.
  if (!quad.position.empty() || !quad.angle.empty() || !quad.scale.empty()) hold_end_of(transformation, quad);
  transformation.add("position", floats({quad.x, -quad.y, depth}));
  if (!quad.position.empty()) {
    DescriptionNode& track = transformation.add("position_track");
    // A key holds a whole position, so the depth is repeated in it to keep the quad in its layer
    // while it moves.
    for (const PointKey& key : quad.position) track.add("key", floats({key.time, key.x, -key.y, depth}));
  }
  if (!quad.angle.empty()) {
    DescriptionNode& track = transformation.add("rotation_track");
    for (const ScalarKey& key : quad.angle) {
      std::vector<std::string> values = rotation_about_z(key.value);
      // The time goes in front of the four quaternion values, as a key starts with its time.
      values.insert(values.begin(), float_text(key.time));
      track.add("key", values);
    }
  }
  if (!quad.scale.empty()) {
    DescriptionNode& track = transformation.add("scale_track");
    for (const ScalarKey& key : quad.scale) track.add("key", floats({key.time, key.value, key.value, 1.0f}));
  }
}

void add_mesh(DescriptionNode& object, const Quad& quad) {
  DescriptionNode& mesh = object.add("mesh");
  // The corners are measured from the pivot, which becomes the origin that the quad turns and
  // grows about. A 64 x 32 picture with its pivot at (32, 32) spans -32 to 32 across and 0 to 32
  // upwards.
  const float left = -quad.pivot_x, right = quad.width - quad.pivot_x;
  const float top = quad.pivot_y, bottom = quad.pivot_y - quad.height;
  const std::string white = "0xFFFFFFFF";
  const std::string u = float_text(quad.repeat_u);
  // Position, texture coordinates and colour, in the order top left, top right, bottom left,
  // bottom right. The texture's v runs from 0 at the top to 1 at the bottom.
  mesh.add("vertex", {float_text(left), float_text(top), "0", "0", "0", white});
  mesh.add("vertex", {float_text(right), float_text(top), "0", u, "0", white});
  mesh.add("vertex", {float_text(left), float_text(bottom), "0", "0", "1", white});
  mesh.add("vertex", {float_text(right), float_text(bottom), "0", u, "1", white});
  // Two triangles that share the diagonal from top right to bottom left, both going round the same
  // way.
  mesh.add("indices", {"0", "1", "2", "2", "1", "3"});
}

// The polygon as a fan about the box's centre, (0, k, k + 1), its last corner
// joined to its first; each vertex has the texture coordinates of its place
// in the box.
void add_round_mesh(DescriptionNode& object, const Quad& quad) {
  DescriptionNode& mesh = object.add("mesh");
  // Takes a place as fractions of the box, from its top-left corner, and derives both the position
  // and the texture coordinates from it, so that the two stay in step.
  const auto vertex = [&](double across, double down) {
    const auto x = static_cast<float>(across * quad.width - quad.pivot_x);
    const auto y = static_cast<float>(quad.pivot_y - down * quad.height);
    mesh.add("vertex", {float_text(x), float_text(y), "0", float_text(static_cast<float>(across * quad.repeat_u)),
                        float_text(static_cast<float>(down)), "0xFFFFFFFF"});
  };
  vertex(0.5, 0.5);
  std::vector<std::string> indices;
  for (int k = 0; k < quad.round_corners; ++k) {
    const double angle = 2 * M_PI * k / quad.round_corners;
    vertex(0.5 + 0.5 * std::cos(angle), 0.5 + 0.5 * std::sin(angle));
    // Vertex 0 is the centre, so corner k is vertex k + 1. The remainder closes the fan: with 6
    // corners the last triangle is 0, 6, 1.
    for (const int corner : {0, 1 + k, 1 + (k + 1) % quad.round_corners}) indices.push_back(std::to_string(corner));
  }
  mesh.add("indices", indices);
}

void add_scalar_track(DescriptionNode& parent, const std::vector<ScalarKey>& keys) {
  DescriptionNode& track = parent.add("track");
  for (const ScalarKey& key : keys) track.add("key", floats({key.time, key.value}));
}

void add_material(DescriptionNode& object, const Quad& quad) {
  DescriptionNode& material = object.add("material");
  material.add("alpha", {"1"});
  material.add("diffuse", {"255", "255", "255", "255"});
  // Flat cut-outs are drawn mirrored too: the 3-D path culls the back of a
  // one-sided face, which a mirrored placement turns towards the viewer.
  material.add("two_sided", {"true"});
  DescriptionNode& map = material.add("map");
  map.add("texture", {a3dtool::quote(quad.texture)});
  // A texture that does not scroll needs neither the wrapping nor the controller below.
  if (quad.scroll_u.empty()) return;
  map.add("wrap", {"true", "false"});
  DescriptionNode& controller = map.add("controller", {"texture_transformation"});
  hold_end_of(controller, quad);
  // The track belongs inside the channel node, which names the value that its keys drive.
  add_scalar_track(controller.add("channel", {"offset_u"}), quad.scroll_u);
}

DescriptionNode object_of(const Quad& quad, float depth) {
  DescriptionNode object{"object", {}, {}, 0};
  object.add("name", {a3dtool::quote(quad.name)});
  object.add("render_mode", {"0"});
  add_transformation(object, quad, depth);
  if (quad.round_corners > 0)
    add_round_mesh(object, quad);
  else
    add_mesh(object, quad);
  add_material(object, quad);
  // Without keys no controller is written, and nothing here changes the quad's visibility.
  if (!quad.visibility.empty()) {
    DescriptionNode& visibility = object.add("controller", {"visibility"});
    hold_end_of(visibility, quad);
    add_scalar_track(visibility, quad.visibility);
  }
  return object;
}

DescriptionNode named_transformation(const NamedPoint& point) {
  DescriptionNode transformation{"transformation", {a3dtool::quote(point.name)}, {}, 0};
  if (point.hold_end) transformation.add("mode", {"0"});
  DescriptionNode& track = transformation.add("position_track");
  // Points draw nothing, so their depth is simply 0. The position comes from the keys alone, so
  // even a resting point needs one.
  for (const PointKey& key : point.position) track.add("key", floats({key.time, key.x, -key.y, 0.0f}));
  return transformation;
}

}  // namespace

std::string quad_animation(const std::vector<Quad>& quads, const std::vector<NamedPoint>& points) {
  DescriptionNode animation{"animation", {}, {}, 0};
  // Nearer objects have smaller depths: the first quad lies deepest.
  float depth = static_cast<float>(quads.size());
  // The depth is passed before it is lowered: three quads get 3, 2 and 1, so the last one lies in
  // front.
  for (const Quad& quad : quads) animation.children.push_back(object_of(quad, depth--));
  for (const NamedPoint& point : points) animation.children.push_back(named_transformation(point));
  return a3dtool::print_description({animation});
}

// Gives one key more than there are values: 0, 1, 0, -1 over 2 seconds become keys at 0, 0.5, 1
// and 1.5, and a last one at 2 that repeats the first value. The list must not be empty, since its
// size divides the duration and its first value is read.
std::vector<ScalarKey> cycle(float duration, const std::vector<float>& values) {
  std::vector<ScalarKey> keys;
  const float step = duration / static_cast<float>(values.size());
  for (std::size_t i = 0; i < values.size(); ++i) keys.push_back({step * static_cast<float>(i), values[i]});
  keys.push_back({duration, values.front()});
  return keys;
}

// Works as cycle does, with the same need for at least one point. The points stay in screen
// coordinates here; y is negated when the track is written.
std::vector<PointKey> cycle_points(float duration, const std::vector<std::pair<float, float>>& points) {
  std::vector<PointKey> keys;
  const float step = duration / static_cast<float>(points.size());
  for (std::size_t i = 0; i < points.size(); ++i)
    keys.push_back({step * static_cast<float>(i), points[i].first, points[i].second});
  keys.push_back({duration, points.front().first, points.front().second});
  return keys;
}

}  // namespace contentgen
