#pragma once

#include <string>
#include <vector>

namespace contentgen {

// A key of a track: a time in seconds and its value.
struct ScalarKey {
  float time;
  float value;
};
struct PointKey {
  float time;
  float x;
  float y;
};

// One textured rectangle of an animation, in screen pixels (y down). The
// picture's pivot point sits at the position; rotation and scale turn and
// grow it about that point. Tracks loop over their keys unless the quad holds
// its end; a quad without tracks stands still.
struct Quad {
  std::string name;
  std::string texture;  // file name beside the animation file
  float width = 0;
  float height = 0;
  float pivot_x = 0;  // from the picture's top-left corner
  float pivot_y = 0;
  float x = 0;
  float y = 0;
  std::vector<PointKey> position{};
  std::vector<ScalarKey> angle{};       // radians, counter-clockwise on screen as the engine turns it
  std::vector<ScalarKey> scale{};
  std::vector<ScalarKey> visibility{};  // 0 to 1
  std::vector<ScalarKey> scroll_u{};    // texture offset across; the texture repeats
  float repeat_u = 1;                   // times the texture spans the width
  bool hold_end = false;                // every track stops at its last key instead of starting over
  // Above 0: drawn as the regular polygon of that many corners inscribed in
  // the box, the texture lying as on the whole box, so that what scrolls
  // through it stays within the circle.
  int round_corners = 0;
};

// A point of the animation that the game asks for by name (where an effect
// rides), moving along its keys; it draws nothing.
struct NamedPoint {
  std::string name;
  std::vector<PointKey> position;
  bool hold_end = false;  // stops at its last key instead of starting over
};

// The description (in a3dtool's form) of an animation of quads, the first
// drawn at the back, with its named points.
std::string quad_animation(const std::vector<Quad>& quads, const std::vector<NamedPoint>& points = {});

// A track that goes through the values at even steps over the duration and
// ends where it began, so that it loops without a jump.
std::vector<ScalarKey> cycle(float duration, const std::vector<float>& values);
std::vector<PointKey> cycle_points(float duration, const std::vector<std::pair<float, float>>& points);

}  // namespace contentgen
