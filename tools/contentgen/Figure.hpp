#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Cutout.hpp"
#include "Palette.hpp"

namespace contentgen {

class Canvas;

// Which side of a character faces the player: the front (walking down), the
// back (up), the right side, and the two three-quarter views between.
enum class View { front, back, side, front_quarter, back_quarter };
enum class Outfit { dressed, swimsuit };

// The body's shape, in the pixels of an adult figure; scale shrinks the
// whole figure (children).
struct Build {
  float scale = 1;
  float shoulders = 20;  // torso width at the shoulders, from the front
  float hips = 16;
  float depth = 12;  // torso width from the side
  float belly = 0;   // forward bulge
  float torso = 28;  // hip to shoulder
  float arm = 14;    // each arm segment
  float leg = 18;    // each leg segment
  float arm_width = 6;
  float leg_width = 7;
  float head = 18;  // diameter
};

enum class Hair { crew, short_cut, long_hair, pigtails, afro, slick, bald_ring, bun };
enum class Hat { none, straw, headband, cap, visor };

// Colours and the few features that tell characters apart at a glance.
struct Look {
  Rgba skin = palette::skin_light;
  Rgba hair = palette::hair_brown;
  Hair hair_style = Hair::short_cut;
  Hat hat = Hat::none;
  Rgba hat_colour = palette::sun;
  bool sunglasses = false;
  bool moustache = false;
  bool beard = false;
  bool chain = false;
  Rgba swimsuit = palette::navy;
  bool swimsuit_top = false;  // a one-piece swimsuit rather than trunks
  Rgba shirt = palette::white;
  Rgba trousers = palette::navy_light;
  bool long_trousers = false;
  bool skirt = false;
  Rgba shoes = palette::wood_dark;
};

// One limb's pose in degrees: swing forward (from the side) or outward
// (from the front), then bend at the elbow or knee; lift raises a foot in
// the front and back views.
struct Limb {
  float swing = 0;
  float bend = 0;
  float lift = 0;
};

// A pose of the whole figure. Index 0 of the limbs is the near one from the
// side, the one on the right of the picture from the front.
struct Pose {
  float x = 0;  // hip shift from where the figure stands
  float y = 0;
  float turn = 0;  // the whole figure about the hip, degrees clockwise
  float lean = 0;  // the torso, forward
  float nod = 0;   // the head, forward
  Limb arms[2];
  Limb legs[2];
};

struct Point {
  float x = 0;
  float y = 0;
};

// Where the pose put the joints props hold on to, from the frame's centre.
struct Joints {
  Point hip;
  Point neck;
  Point hands[2];
  Point feet[2];
  float torso_angle = 0;  // radians
};

// A character drawn as cut-out pieces (head, torso, upper and lower arms,
// thighs and shins) that poses place. Pieces are drawn when first used and
// shared by all of the character's animations.
class Figure {
 public:
  Figure(std::string name, const Build& build, const Look& look);
  Figure(const Figure&) = delete;
  Figure& operator=(const Figure&) = delete;
  ~Figure();

  const std::string& name() const { return name_; }
  float scale() const { return build_.scale; }
  // Where the soles touch the ground when the figure stands, from the
  // frame's centre.
  Point ground() const;
  // The pieces of the posed figure, back to front, and its joints.
  Cel place(View view, Outfit outfit, const Pose& pose, Joints* joints = nullptr) const;
  // Every piece placed so far.
  std::vector<const CutoutPiece*> pieces() const;

 private:
  const CutoutPiece& piece(const std::string& key) const;
  std::unique_ptr<CutoutPiece> draw(const std::string& key) const;

  std::string name_;
  Build build_;
  Look look_;
  mutable std::map<std::string, std::unique_ptr<CutoutPiece>> pieces_;
};

// A prop of the game's characters: a picture hung from its pivot, with its
// own name among the character's pieces.
std::unique_ptr<CutoutPiece> make_piece(const std::string& name, std::shared_ptr<const Canvas> picture, float pivot_x,
                                        float pivot_y);
// The placement of a piece at a point, turned by degrees.
Placement place_at(const CutoutPiece& piece, Point at, float degrees = 0, bool shown = true);
float radians(float degrees);

}  // namespace contentgen
