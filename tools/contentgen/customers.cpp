// The beach's customers: eleven kinds, each walking dressed and in its
// swimsuit, lying, resting, cheering, saying goodbye and riding what the
// beach offers. Six kinds are ".a3d" cut-out animations, five picture sheets
// of the same cut-outs; left-facing directions are the right-facing files
// mirrored by the game.
#include <cairo.h>

#include <cmath>
#include <set>
#include <stdexcept>

#include "Canvas.hpp"
#include "CharacterTakes.hpp"
#include "CustomerPortrait.hpp"
#include "ContentFolder.hpp"
#include "Shapes.hpp"
#include "generators.hpp"

namespace contentgen {

namespace {

// One row of the customer table. The name is more than a label: it is passed on to the figure and
// the written takes, and the ride rules further down compare it, so renaming a kind also means
// changing those rules.
struct Kind {
  const char* name;
  Build build;
  Look look;
  bool as_animations;  // ".a3d" files rather than picture sheets
};

// Sizes are given before scaling, so the head of 22 comes out as 16.5 at scale 0.75. The
// playground take repeats the leg length of 16.5 in its seat calculation; change both together.
Build child_build() {
  Build build;
  build.scale = 0.75f;
  build.shoulders = 17;
  build.hips = 15;
  build.depth = 11;
  build.torso = 25;
  build.arm = 13;
  build.leg = 16.5f;
  build.head = 22;
  return build;
}

// Builds the table afresh on each call. A kind starts from the default build and look, or from the
// child's build, and sets just what differs, so a changed default reaches each kind that doesn't
// override it. The order here is the order in which the kinds are generated.
std::vector<Kind> customer_kinds() {
  std::vector<Kind> kinds;
  {
    Kind k{"muscularman", {}, {}, true};
    k.build.shoulders = 29, k.build.hips = 17, k.build.depth = 15, k.build.torso = 29, k.build.arm_width = 8.5f;
    k.build.leg_width = 8.5f, k.build.head = 17;
    k.look.skin = palette::skin_tan, k.look.hair = palette::hair_blond, k.look.hair_style = Hair::crew;
    k.look.swimsuit = palette::navy, k.look.shirt = palette::sea_light, k.look.trousers = palette::navy_light;
    kinds.push_back(k);
  }
  {
    // This name is compared in two other places: it selects the three lying variants and bars the
    // kind from the aquapark.
    Kind k{"woman", {}, {}, true};
    k.build.shoulders = 17, k.build.hips = 17, k.build.depth = 11, k.build.arm_width = 5, k.build.leg_width = 6;
    k.build.head = 17;
    k.look.hair_style = Hair::long_hair, k.look.swimsuit = palette::coral, k.look.swimsuit_top = true;
    k.look.shirt = palette::sun, k.look.trousers = palette::sun, k.look.skirt = true, k.look.shoes = palette::coral_dark;
    kinds.push_back(k);
  }
  {
    Kind k{"fatman", {}, {}, true};
    k.build.shoulders = 24, k.build.hips = 24, k.build.depth = 16, k.build.belly = 7, k.build.torso = 27;
    k.build.leg = 16, k.build.arm_width = 7.5f, k.build.leg_width = 9, k.build.head = 19;
    k.look.hair_style = Hair::bald_ring, k.look.swimsuit = palette::sea, k.look.shirt = palette::coral;
    k.look.trousers = palette::sand_dark;
    kinds.push_back(k);
  }
  {
    Kind k{"glamour", {}, {}, false};
    k.build.shoulders = 16, k.build.hips = 16, k.build.depth = 10, k.build.torso = 28, k.build.leg = 19;
    k.build.arm_width = 4.5f, k.build.leg_width = 5.5f, k.build.head = 16;
    k.look.skin = palette::skin_tan, k.look.hair = palette::hair_blond, k.look.hair_style = Hair::long_hair;
    k.look.sunglasses = true, k.look.swimsuit = palette::pink, k.look.swimsuit_top = true;
    k.look.shirt = palette::white, k.look.trousers = palette::lilac, k.look.skirt = true, k.look.shoes = palette::pink;
    kinds.push_back(k);
  }
  {
    // The proportions come whole from the child's build, so only the look is set here; the boy
    // does the same, which keeps both fitting the swing.
    Kind k{"girl", child_build(), {}, true};
    k.look.hair = palette::hair_blond, k.look.hair_style = Hair::pigtails, k.look.swimsuit = palette::sea_light;
    k.look.swimsuit_top = true, k.look.shirt = palette::pink, k.look.trousers = palette::sea_light, k.look.skirt = true;
    k.look.shoes = palette::coral;
    kinds.push_back(k);
  }
  {
    Kind k{"boy", child_build(), {}, false};
    k.look.hair_style = Hair::short_cut, k.look.hat = Hat::cap, k.look.hat_colour = palette::coral;
    k.look.swimsuit = palette::palm, k.look.shirt = palette::sea, k.look.trousers = palette::sand_dark;
    k.look.shoes = palette::white;
    kinds.push_back(k);
  }
  {
    Kind k{"oldman", {}, {}, true};
    k.build.shoulders = 19, k.build.hips = 18, k.build.belly = 3, k.build.torso = 27, k.build.leg = 17;
    k.look.hair = palette::hair_grey, k.look.hair_style = Hair::short_cut, k.look.hat = Hat::straw;
    k.look.hat_colour = palette::sand_light, k.look.beard = true, k.look.swimsuit = palette::wood;
    k.look.shirt = palette::white, k.look.trousers = palette::sand_dark, k.look.long_trousers = true;
    kinds.push_back(k);
  }
  {
    Kind k{"indus", {}, {}, false};
    k.build.shoulders = 20, k.build.hips = 17;
    k.look.skin = palette::skin_brown, k.look.hair = palette::hair_black, k.look.hair_style = Hair::slick;
    k.look.moustache = true, k.look.swimsuit = palette::sea_deep, k.look.shirt = palette::palm;
    k.look.trousers = palette::white, k.look.long_trousers = true;
    kinds.push_back(k);
  }
  {
    Kind k{"afroteen", {}, {}, false};
    k.build.shoulders = 18, k.build.hips = 15, k.build.depth = 11, k.build.leg = 18, k.build.arm_width = 5.5f;
    k.build.leg_width = 6.5f;
    k.look.skin = palette::skin_dark, k.look.hair = palette::hair_black, k.look.hair_style = Hair::afro;
    k.look.swimsuit = palette::lilac, k.look.shirt = palette::sun, k.look.trousers = palette::navy;
    k.look.shoes = palette::white;
    kinds.push_back(k);
  }
  {
    Kind k{"sportsman", {}, {}, false};
    k.build.shoulders = 23, k.build.hips = 16, k.build.depth = 13, k.build.leg = 19, k.build.arm_width = 6.5f;
    k.look.skin = palette::skin_tan, k.look.hair_style = Hair::crew, k.look.hat = Hat::headband;
    k.look.hat_colour = palette::coral, k.look.swimsuit = palette::sea_light, k.look.shirt = palette::white;
    k.look.trousers = palette::sea, k.look.shoes = palette::white;
    kinds.push_back(k);
  }
  {
    Kind k{"macho", {}, {}, true};
    k.build.shoulders = 25, k.build.hips = 16, k.build.depth = 13, k.build.arm_width = 7, k.build.leg_width = 7.5f;
    k.look.skin = palette::skin_brown, k.look.hair = palette::hair_black, k.look.hair_style = Hair::slick;
    k.look.sunglasses = true, k.look.moustache = true, k.look.chain = true, k.look.swimsuit = palette::coral_dark;
    k.look.shirt = palette::coral, k.look.trousers = palette::white, k.look.long_trousers = true;
    k.look.shoes = palette::white;
    kinds.push_back(k);
  }
  return kinds;
}

// ---- Props of the rides --------------------------------------------------

void fill_ellipse(Canvas& canvas, double cx, double cy, double rx, double ry, const Rgba& fill, double edge_width) {
  // Drops any path left over from earlier drawing, which would otherwise be filled along with the
  // ellipse.
  cairo_new_path(canvas.cr());
  ellipse_path(canvas, cx, cy, rx, ry);
  fill_with_edge(canvas, fill, palette::navy.with_alpha(0.6), edge_width);
}

// Half of a striped ring seen from the side: the back half above the
// middle line, the front half below it.
PropShelf::Shape ring_shape(bool front) {
  // A shape is given as width, height, pivot x, pivot y and a drawing function. Both halves use
  // the same 40 by 16 picture and the same pivot in its middle, so placing them at one point makes
  // them meet, with the figure sandwiched between them.
  return {40, 16, 20, 8, [front](Canvas& canvas) {
            cairo_t* cr = canvas.cr();
            cairo_save(cr);
            // Both halves run the same drawing code; this clip keeps rows 0 to 8 for the back and
            // 8 to 16 for the front.
            cairo_rectangle(cr, 0, front ? 8 : 0, 40, 8);
            cairo_clip(cr);
            // Eight wedges of 45 degrees, alternately coral and white. The centre point is set
            // before the scaling, and the scaling is undone before the path is closed, so just the
            // unit arc is stretched into an ellipse with radii 19 and 7.
            for (int i = 0; i < 8; ++i) {
              cairo_move_to(cr, 20, 8);
              cairo_save(cr);
              cairo_translate(cr, 20, 8);
              cairo_scale(cr, 19, 7);
              cairo_arc(cr, 0, 0, 1, i * M_PI / 4, (i + 1) * M_PI / 4);
              cairo_restore(cr);
              cairo_close_path(cr);
              canvas.set(i % 2 == 0 ? palette::coral : palette::white);
              cairo_fill(cr);
            }
            // Covers the middle of the wedges, leaving a striped band 8 wide at the sides and 3.8
            // at the front. The hole is painted in a water colour, not cut out.
            fill_ellipse(canvas, 20, 8, 11, 3.2, front ? palette::sea : palette::sea_deep, 0.8);
            cairo_restore(cr);
          }};
}

PropShelf::Shape board_shape(float length, const Rgba& colour, const Rgba& stripe) {
  // The pivot is centred along the board but near its upper edge, so the feet rest on top: a
  // length of 54 gives a picture 58 wide with the pivot at (29, 3). The lambda copies the colours
  // because it outlives this call, and references to the arguments would dangle.
  return {length + 4, 10, length / 2 + 2, 3, [=](Canvas& canvas) {
            fill_ellipse(canvas, length / 2 + 2, 5, length / 2, 3.2, colour, 0.9);
            canvas.fill_rounded(4, 4.2, length - 4, 1.4, 0.7, stripe);
          }};
}

PropShelf::Shape mattress_shape() {
  return {50, 12, 25, 6, [](Canvas& canvas) {
            // The sun-coloured body is inset by 0.7 on each side of this darker shape, which shows
            // around it as an edge.
            canvas.fill_rounded(1, 2, 48, 8, 4, palette::navy.with_alpha(0.6));
            canvas.fill_rounded(1.7, 2.7, 46.6, 6.6, 3.3, palette::sun);
            // Five cross stripes, starting at x 9, 17, 25, 33 and 41.
            for (int i = 1; i < 6; ++i) canvas.fill_rounded(1 + i * 8, 3.5, 1.2, 5, 0.6, palette::white.with_alpha(0.8));
          }};
}

PropShelf::Shape mask_shape() {
  // The pivot lies on the glass, so the mask turns about the wearer's face, not about the snorkel
  // that rises on its right.
  return {12, 16, 4, 11, [](Canvas& canvas) {
            canvas.fill_rounded(8, 1, 2.2, 10, 1, palette::sun);
            canvas.fill_rounded(1, 8, 9, 6, 2, palette::navy);
            canvas.fill_rounded(2.3, 9.3, 6.4, 3.4, 1.5, palette::sea_light);
          }};
}

PropShelf::Shape tank_shape() {
  // The pivot is near the valve at the top, so the tank hangs from the point it is placed at, the
  // diver's neck.
  return {9, 20, 4.5, 2, [](Canvas& canvas) {
            canvas.fill_rounded(0.5, 1, 8, 18, 3.5, palette::navy.with_alpha(0.7));
            canvas.fill_rounded(1.2, 1.7, 6.6, 16.6, 3, palette::sun);
            canvas.fill_rounded(3, 0, 3, 2.5, 1, palette::grey);
          }};
}

// The tow line with its handle, running right out of the picture.
PropShelf::Shape tow_line_shape() {
  // The pivot is on the handle, where the line also starts, so placing the prop at a hand puts the
  // grip there. The line ends exactly at the right edge of the picture.
  return {60, 8, 2, 4, [](Canvas& canvas) {
            canvas.fill_rounded(0, 0.5, 3.5, 7, 1.5, palette::coral_dark);
            cairo_t* cr = canvas.cr();
            cairo_move_to(cr, 2, 4);
            cairo_line_to(cr, 60, 2);
            canvas.set(palette::navy_light);
            cairo_set_line_width(cr, 1);
            cairo_stroke(cr);
          }};
}

// The sail from the foot of its mast, leaning right.
PropShelf::Shape sail_shape() {
  // The pivot is at the foot of the mast, so a tilt swings the top of the sail while the foot
  // stays in place.
  return {40, 64, 4, 62, [](Canvas& canvas) {
            cairo_t* cr = canvas.cr();
            cairo_move_to(cr, 5, 62);
            cairo_line_to(cr, 5, 2);
            cairo_line_to(cr, 38, 52);
            cairo_close_path(cr);
            canvas.set(palette::white);
            cairo_fill_preserve(cr);
            cairo_save(cr);
            cairo_clip_preserve(cr);
            cairo_rectangle(cr, 0, 22, 40, 12);
            canvas.set(palette::coral);
            cairo_fill(cr);
            cairo_restore(cr);
            canvas.set(palette::navy.with_alpha(0.7));
            cairo_set_line_width(cr, 1);
            cairo_stroke(cr);
            canvas.fill_rounded(3.5, 0, 3, 63, 1.5, palette::wood_dark);
            canvas.fill_rounded(5, 36, 24, 2, 1, palette::navy_light);
          }};
}

// A parasail canopy with its lines meeting at the harness (the pivot).
PropShelf::Shape canopy_shape() {
  return {76, 64, 38, 62, [](Canvas& canvas) {
            cairo_t* cr = canvas.cr();
            // The six lines start at the pivot and fan out to x 6 to 70, in steps of 12.8. They
            // are drawn before the canopy, which then hides their upper ends.
            for (int i = 0; i < 6; ++i) {
              cairo_move_to(cr, 38, 62);
              cairo_line_to(cr, 6 + i * 12.8, 16);
            }
            canvas.set(palette::navy_light);
            cairo_set_line_width(cr, 0.7);
            cairo_stroke(cr);
            for (int i = 0; i < 6; ++i) {
              cairo_move_to(cr, 38, 26);
              cairo_save(cr);
              cairo_translate(cr, 38, 26);
              cairo_scale(cr, 36, 24);
              // Six gores of 30 degrees each, from M_PI to 2 * M_PI. With y growing downward this
              // is the upper half of the ellipse, from x 2 to 74 and up to y 2.
              cairo_arc(cr, 0, 0, 1, M_PI + i * M_PI / 6, M_PI + (i + 1) * M_PI / 6);
              cairo_restore(cr);
              cairo_close_path(cr);
              canvas.set(i % 2 == 0 ? palette::coral : palette::sun);
              cairo_fill(cr);
            }
            // A flat ellipse over the straight lower edge of the gores makes the rim look round.
            fill_ellipse(canvas, 38, 26, 36, 5, palette::coral_dark, 0.8);
          }};
}

// Two drops of splash flying up.
PropShelf::Shape splash_shape() {
  return {36, 18, 18, 16, [](Canvas& canvas) {
            cairo_t* cr = canvas.cr();
            // Each row holds a drop's centre x, centre y and radius.
            const double drops[][3] = {{6, 10, 2.6}, {13, 5, 2}, {23, 4, 2.2}, {30, 9, 2.6}, {18, 12, 2}};
            for (const auto& d : drops) {
              // Starts a separate outline for each drop; without it the arcs would be joined by
              // straight lines, which the stroke would show.
              cairo_new_sub_path(cr);
              cairo_arc(cr, d[0], d[1], d[2], 0, 2 * M_PI);
            }
            canvas.set(palette::foam);
            cairo_fill_preserve(cr);
            canvas.set(palette::sea.with_alpha(0.8));
            cairo_set_line_width(cr, 0.8);
            cairo_stroke(cr);
          }};
}

// A swing: two ropes from the top (the pivot) down to a plank, wide
// enough to be seen on both sides of the child holding them.
PropShelf::Shape swing_shape() {
  // The ropes run from y 1, the pivot's height, down to 54. That length of 53 is repeated in the
  // playground take, which places the child's seat by it, so the two must change together.
  return {40, 58, 20, 1, [](Canvas& canvas) {
            cairo_t* cr = canvas.cr();
            cairo_move_to(cr, 6, 1);
            cairo_line_to(cr, 4, 54);
            cairo_move_to(cr, 34, 1);
            cairo_line_to(cr, 36, 54);
            canvas.set(palette::wood_dark);
            cairo_set_line_width(cr, 1.6);
            cairo_stroke(cr);
            canvas.fill_rounded(1, 52, 38, 4.5, 1.5, palette::wood);
          }};
}

// ---- The customer's takes ------------------------------------------------

class CustomerTakes {
 public:
  // Keeps references to the figure and the props, and the takes it hands out call back into this
  // object. All three must therefore outlive the takes, until the last cel has been drawn.
  CustomerTakes(const Figure& figure, PropShelf& props) : figure_(figure), props_(props) {}

  // The takes a customer has whatever rides it may use. With lie_variants, three numbered lying
  // files replace the single unnumbered one.
  std::vector<Take> everyday(bool lie_variants) const {
    std::vector<Take> takes;
    takes.push_back({"undress_stand-down-right", 16, 64, 96, [this](float p) {
                       return figure_.place(View::front_quarter, Outfit::swimsuit, stand_pose(p));
                     }});
    // One walking take per outfit and drawn heading. The lambda copies both loop variables because
    // it runs after the loops have ended.
    for (const Outfit outfit : {Outfit::dressed, Outfit::swimsuit})
      for (const Heading& heading : drawn_headings)
        takes.push_back({std::string(outfit == Outfit::dressed ? "dress" : "undress") + "_move-" + heading.name, 12,
                         64, 96, [this, outfit, heading](float p) {
                           return figure_.place(heading.view, outfit, walk_pose(heading.view, p));
                         }});
    if (lie_variants)
      for (int variant = 0; variant < 3; ++variant)
        takes.push_back({"lie-down-right_" + std::to_string(variant), 16, 128, 112,
                         [this, variant](float p) { return lying(lie_pose(p, variant)); }, {}, lounge_edge()});
    else
      takes.push_back({"lie-down-right", 16, 128, 112, [this](float p) { return lying(lie_pose(p, 0)); }, {},
                       lounge_edge()});
    takes.push_back({"fake-down-right", 20, 128, 112, [this](float p) {
                       // Starts from the plain lying pose, which makes the rest of the body match
                       // the lying take. At reach 0 the arm is at 84 and the leg at 88; at reach 1
                       // they are at -76 and 58, with the knee bent by 80.
                       Pose pose = lie_pose(p, 0);
                       // A stretch: an arm up over the head, a knee drawn up.
                       const float reach = std::max(0.0f, wave(p * 0.5f));
                       pose.arms[0] = {84 - 160 * reach, 4, 0};
                       pose.legs[0] = {88 - 30 * reach, 80 * reach, 0};
                       return lying(pose);
                     }, {}, lounge_edge()});
    takes.push_back({"satisfied_stand-down-right", 16, 80, 112, [this](float p) {
                       Pose pose = stand_pose(p);
                       // The absolute value turns each half of the wave into a hop, so the figure
                       // never sinks below its standing height. At hop 0 the knees bend by 10; at
                       // hop 1 they are straight and the body is 3 higher, as negative y is up.
                       const float hop = std::abs(wave(p));
                       pose.y = -3 * hop;
                       pose.arms[0] = {128 + 10 * hop, 10, 0};
                       pose.arms[1] = {120 + 10 * hop, 10, 0};
                       pose.legs[0].bend = pose.legs[1].bend = 10 * (1 - hop);
                       return figure_.place(View::front_quarter, Outfit::swimsuit, pose);
                     }});
    takes.push_back({"satisfied_lie-down-right", 16, 128, 112, [this](float p) {
                       Pose pose = lie_pose(p, 0);
                       // The arms move against each other: when the wave is 1 they are at 170 and
                       // 110, when it is -1 at 130 and 150.
                       pose.arms[0] = {150 + 20 * wave(p, 2), 10, 0};
                       pose.arms[1] = {130 - 20 * wave(p, 2), 10, 0};
                       return lying(pose);
                     }, {}, lounge_edge()});
    takes.push_back({"goodbye_happy-down-right", 16, 80, 112, [this](float p) {
                       Pose pose = stand_pose(p);
                       pose.arms[0] = {128 + 12 * wave(p, 2), 25 + 15 * wave(p, 2), 0};
                       pose.nod = -6;
                       return figure_.place(View::front_quarter, Outfit::swimsuit, pose);
                     }});
    takes.push_back({"goodbye_not_happy-down-right", 16, 80, 112, [this](float p) {
                       Pose pose = stand_pose(p);
                       // A shaken fist and a stamp.
                       pose.arms[0] = {95 + 15 * wave(p, 3), 100, 0};
                       pose.arms[1] = {-10, 20, 0};
                       pose.nod = 8 * wave(p, 2);
                       pose.lean = -4;
                       // The leg lifts and bends during the positive half of the wave and stays
                       // down for the rest, which makes a stamp instead of a swing.
                       pose.legs[0] = {12 * std::max(0.0f, wave(p)), 20 * std::max(0.0f, wave(p)), 0};
                       return figure_.place(View::front_quarter, Outfit::swimsuit, pose);
                     }});
    return takes;
  }

  // The takes in the water. Each cel function first places the figure to learn its joints, then
  // hangs the props on them and lists everything from back to front. Each of these cels needs a
  // prop with "water" in its name, because that is what anchors the take.
  std::vector<Take> bathing() const {
    std::vector<Take> takes;
    takes.push_back({"rubber-ring-right", 24, 128, 128, [this](float p) {
                       Pose pose;
                       pose.y = 18 + 1.5f * wave(p);
                       pose.arms[0] = {55 + 10 * wave(p), 40, 0};
                       pose.arms[1] = {50 - 10 * wave(p), 40, 0};
                       // The legs kick under the water, tucked up.
                       pose.legs[0] = {50 + 15 * wave(p), 75, 0};
                       pose.legs[1] = {50 - 15 * wave(p), 75, 0};
                       Joints joints;
                       Cel figure = figure_.place(View::side, Outfit::swimsuit, pose, &joints);
                       // Joint positions are already scaled, so fixed offsets have to be
                       // multiplied by the scale: 8 becomes 6 for a child at 0.75.
                       const Point ring{joints.hip.x, joints.hip.y - 8 * figure_.scale()};
                       Cel cel{place_at(prop("ring-back", ring_shape(false)), ring)};
                       cel.insert(cel.end(), figure.begin(), figure.end());
                       // The water goes over the figure but under the front of the ring, so it
                       // covers the tucked legs while the ring stays visible around the body.
                       cel.push_back(place_at(prop("water", water_patch_shape(56, 48, 0.92)),
                                              {ring.x, ring.y + 16 * figure_.scale()}));
                       cel.push_back(place_at(prop("ring-front", ring_shape(true)), ring));
                       return cel;
                     }});
    takes.push_back({"matrass-right", 24, 128, 128, [this](float p) {
                       Pose pose = swimming(p);
                       pose.y = 10 + 1.2f * wave(p);
                       pose.arms[0] = {160 + 25 * wave(p), 10, 0};
                       pose.arms[1] = {160 - 25 * wave(p), 10, 0};
                       Joints joints;
                       Cel figure = figure_.place(View::side, Outfit::swimsuit, pose, &joints);
                       const Point bed{joints.hip.x + 4 * figure_.scale(), joints.hip.y + 6 * figure_.scale()};
                       // Here the water comes first, so that the mattress and the swimmer lie on
                       // top of it.
                       Cel cel{place_at(prop("water-wide", water_patch_shape(90, 22, 0.9)), {bed.x, bed.y + 4}),
                               place_at(prop("mattress", mattress_shape()), bed, wave(p) * 2)};
                       cel.insert(cel.end(), figure.begin(), figure.end());
                       return cel;
                     }});
    takes.push_back({"diving-right", 24, 128, 128, [this](float p) {
                       Pose pose = swimming(p);
                       pose.y = 14;
                       pose.arms[0] = {150 + 40 * wave(p), 20, 0};
                       pose.arms[1] = {150 - 40 * wave(p), 20, 0};
                       return underwater(pose, p, false);
                     }});
    takes.push_back({"deep-diving-right", 24, 128, 128, [this](float p) {
                       Pose pose = swimming(p);
                       // The plain swimming pose is flat at 90; a turn of 125 points the body 35
                       // degrees head down.
                       pose.turn = 125;
                       pose.y = 12;
                       pose.x = -6;
                       pose.arms[0] = {170, 10, 0};
                       pose.arms[1] = {165, 10, 0};
                       return underwater(pose, p, true);
                     }});
    // Has to be a reference, so that the anchor is stored in the list and not in a copy.
    for (Take& take : takes) take.anchor = water_of(take);
    return takes;
  }

  // The rides on a board and behind a boat. The board is placed from the feet joints, so changing
  // a leg angle moves the board and its water as well.
  std::vector<Take> rolling() const {
    std::vector<Take> takes;
    takes.push_back({"surfing-right", 24, 128, 128, [this](float p) {
                       Pose pose;
                       pose.turn = 4 * wave(p);
                       pose.y = -8 + 1.5f * wave(p);
                       pose.lean = 22;
                       pose.legs[0] = {35, 55, 0};
                       pose.legs[1] = {-20, 30, 0};
                       pose.arms[0] = {75 + 8 * wave(p), 10, 0};
                       pose.arms[1] = {-65 - 8 * wave(p), 10, 0};
                       // The figure's turn is handed on through the pose, so body and board rock
                       // together.
                       return on_board(pose, "surfboard", board_shape(54, palette::coral, palette::white), p);
                     }});
    takes.push_back({"ski-right", 24, 128, 128, [this](float p) {
                       Pose pose;
                       pose.y = -8 + wave(p);
                       pose.lean = -18;
                       pose.legs[0] = {30, 35, 0};
                       pose.legs[1] = {22, 35, 0};
                       pose.arms[0] = {85, 0, 0};
                       pose.arms[1] = {80, 0, 0};
                       Joints joints;
                       Cel figure = figure_.place(View::side, Outfit::swimsuit, pose, &joints);
                       // Put together here instead of through on_board because the tow line needs
                       // the hand joints too. The line is added last, over the figure. The pose
                       // has no turn, so the board gets a tilt of 0.
                       Cel cel = board_under(joints, "ski", board_shape(34, palette::wood, palette::sun), p, 0);
                       cel.insert(cel.end(), figure.begin(), figure.end());
                       cel.push_back(place_at(prop("tow-line", tow_line_shape()), joints.hands[0], -2 * wave(p)));
                       return cel;
                     }});
    takes.push_back({"wind-surfing-right", 24, 128, 144, [this](float p) {
                       Pose pose;
                       pose.y = 2 + wave(p);
                       pose.lean = -10;
                       pose.legs[0] = {20, 20, 0};
                       pose.legs[1] = {-10, 15, 0};
                       pose.arms[0] = {80, 10, 0};
                       pose.arms[1] = {60, 40, 0};
                       Joints joints;
                       Cel figure = figure_.place(View::side, Outfit::swimsuit, pose, &joints);
                       const float s = figure_.scale();
                       // The sail is listed first, so the board covers the foot of the mast and
                       // the figure stands in front of the sail. Its name doesn't contain "water",
                       // so the search for the anchor passes over it.
                       Cel cel{place_at(prop("sail", sail_shape()), {joints.hip.x + 10 * s, joints.feet[0].y}, 6 + 3 * wave(p))};
                       Cel board = board_under(joints, "windboard", board_shape(60, palette::white, palette::sea), p, 0);
                       cel.insert(cel.end(), board.begin(), board.end());
                       cel.insert(cel.end(), figure.begin(), figure.end());
                       return cel;
                     }});
    // Must run before the parachute is added: that cel holds no water, and water_of would throw.
    // The parachute brings its own anchor instead.
    for (Take& take : takes) take.anchor = water_of(take);
    takes.push_back({"parachute-right", 24, 128, 176, [this](float p) {
                       Joints joints;
                       Cel figure = figure_.place(View::side, Outfit::swimsuit, parachute_pose(p), &joints);
                       // The harness, the canopy's pivot, is put midway between the hands and at
                       // the height of the first one, so the canopy follows the arms as the body
                       // turns.
                       Cel cel{place_at(prop("canopy", canopy_shape()),
                                        {(joints.hands[0].x + joints.hands[1].x) / 2, joints.hands[0].y}, 4 * wave(p))};
                       cel.insert(cel.end(), figure.begin(), figure.end());
                       return cel;
                     }, {}, over_the_water()});
    return takes;
  }

  Take aquapark() const {
    Take take{"aquapark-down-right", 36, 128, 128, [this](float p) {
              Pose pose;
              pose.y = 8 + 2 * wave(p, 3);
              pose.lean = -25;
              pose.nod = 10;
              pose.legs[0] = {80, 10, 0};
              pose.legs[1] = {75, 15, 0};
              pose.arms[0] = {150 + 20 * wave(p, 4), 15, 0};
              pose.arms[1] = {140 - 20 * wave(p, 4), 15, 0};
              Joints joints;
              Cel cel = figure_.place(View::front_quarter, Outfit::swimsuit, pose, &joints);
              const float s = figure_.scale();
              const Point feet{(joints.feet[0].x + joints.feet[1].x) / 2, (joints.feet[0].y + joints.feet[1].y) / 2};
              // Inserted at the front of the cel, so the slide's water lies behind the figure
              // although its position comes from the figure's joints.
              cel.insert(cel.begin(), place_at(prop("slide-water", water_patch_shape(70, 24, 0.85)),
                                               {joints.hip.x + 6 * s, joints.hip.y + 4 * s}, 8));
              // The splash blinks through the visibility flag and is not left out, so each frame's
              // cel has the same pieces in the same order.
              cel.push_back(place_at(prop("splash", splash_shape()), {feet.x + 6 * s, feet.y}, 0, wave(p, 6) > 0));
              return cel;
            }};
    // The slide's water serves as the anchor, as for the rides at sea.
    take.anchor = water_of(take);
    return take;
  }

  Take playground() const {
    return {"playground-down-right", 24, 112, 128, [this](float p) {
              // The child sits on a swing that turns about its top.
              const float s = figure_.scale(), angle = 24 * wave(p), rope = 53;
              const Point top{0, -50 * s};
              // Finds the plank under the turned ropes. A positive angle turns clockwise, so the
              // lower end moves left, hence the minus. At angle 0 the seat is 3 * s below the
              // origin; at 24 degrees it is about 21.6 * s to the left and 1.6 * s above it.
              const Point seat{top.x - std::sin(radians(angle)) * rope * s, top.y + std::cos(radians(angle)) * rope * s};
              Pose pose;
              pose.turn = angle;
              // Poses are given before scaling, so the scaled seat position is divided by s.
              pose.x = seat.x / s;
              // The 16.5 is the child's leg length from child_build; an adult build would not meet
              // the plank. At angle 0 this gives 3 - 7 - 2 = -6.
              pose.y = seat.y / s - (40 - 2 * 16.5f) - 2;
              // The leg angle grows as the bend shrinks, their sum staying at 150, so the legs
              // stretch out and fold back in time with the swing.
              pose.legs[0] = {80 + 20 * wave(p), 70 - 20 * wave(p), 0};
              pose.legs[1] = {75 + 20 * wave(p), 75 - 20 * wave(p), 0};
              pose.arms[0] = {160, 10, 0};
              pose.arms[1] = {155, 10, 0};
              Cel cel = figure_.place(View::front_quarter, Outfit::swimsuit, pose);
              // The same angle as the figure's turn keeps the child on the plank, and the last
              // place in the cel puts the ropes in front of the body.
              cel.push_back(place_at(prop("swing", swing_shape()), top, angle));
              return cel;
            }};
  }

 private:
  // Gets a prop at the figure's scale. Use one name for one drawing: the deep and the shallow
  // water differ in opacity and so have separate names, while both uses of "water-wide" pass the
  // same arguments.
  const CutoutPiece& prop(const std::string& name, const PropShelf::Shape& shape) const {
    return props_.get(name, figure_.scale(), shape);
  }

  // A lying customer's position is the front edge of its lounge, which
  // lies this far below the middle of the body resting on the lounge: the
  // customer is then drawn after the lounge it lies on.
  static constexpr float body_above_lounge_edge = 20;

  // Places the figure just for its joints and drops the cel. The first frame of the plain pose is
  // used, so the anchor doesn't move with the breathing.
  Point lounge_edge() const {
    Joints joints;
    figure_.place(View::front_quarter, Outfit::swimsuit, lie_pose(0, 0), &joints);
    return {joints.hip.x, joints.hip.y + body_above_lounge_edge};
  }

  // A rider's position is on the water it rides: the middle of the water
  // drawn under it in the first frame.
  static Point water_of(const Take& take) {
    // Draws the first cel and takes the first piece whose name contains "water", so both prop
    // names and their order in the cel matter. Renaming such a prop, or listing another one with
    // "water" in its name before it, moves or breaks the anchor.
    for (const Placement& placed : take.cel(0))
      if (placed.piece->name.find("water") != std::string::npos) return {placed.x, placed.y};
    // Stops the generator instead of writing a ride with a wrong position.
    throw std::logic_error("a ride without water: " + take.file_id);
  }

  // Shared by the take and by over_the_water, so that the anchor always fits the pose that is
  // drawn.
  static Pose parachute_pose(float p) {
    Pose pose;
    pose.y = 30;
    pose.turn = 6 * wave(p);
    pose.legs[0] = {20 + 10 * wave(p), 15, 0};
    pose.legs[1] = {-5 - 10 * wave(p), 20, 0};
    pose.arms[0] = {170, 10, 0};
    pose.arms[1] = {165, 10, 0};
    return pose;
  }

  // The parachutist flies with its feet this high over the water it is
  // towed across.
  Point over_the_water() const {
    constexpr float flight = 40;
    Joints joints;
    figure_.place(View::side, Outfit::swimsuit, parachute_pose(0), &joints);
    // The position is midway between the feet in x. As y grows downward, the larger foot y is the
    // lower foot, and the flight height is added below it.
    return {(joints.feet[0].x + joints.feet[1].x) / 2,
            std::max(joints.feet[0].y, joints.feet[1].y) + flight * figure_.scale()};
  }

  // Lying on the back, head to the left, seen three-quarter from the front
  // so that the face shows.
  static Pose lie_pose(float p, int variant) {
    // Variants 1 and 2 change limbs of this plain pose; with 0, or another number, it stays as it
    // is. Callers may also overwrite single limbs, as the stretching and cheering takes do.
    Pose pose;
    pose.y = 6 + 0.5f * wave(p);
    pose.x = 3;
    pose.lean = -80;
    pose.nod = 12;
    pose.legs[0] = {88, 0, 0};
    pose.legs[1] = {84, 4, 0};
    pose.arms[0] = {84, 4, 0};
    pose.arms[1] = {78, 8, 0};
    if (variant == 1) {
      // Hands behind the head.
      pose.arms[0] = {-70, 110, 0};
      pose.arms[1] = {-62, 115, 0};
    } else if (variant == 2) {
      // One knee up, a hand shading the eyes.
      pose.legs[0] = {55, 95, 0};
      pose.arms[0] = {-30, 120, 0};
    }
    return pose;
  }

  Cel lying(const Pose& pose) const { return figure_.place(View::front_quarter, Outfit::swimsuit, pose); }

  // Face down and flat, kicking.
  static Pose swimming(float p) {
    // Sets the body and the kicking legs, which move against each other. The arms and the height
    // are left to the callers.
    Pose pose;
    pose.turn = 90;
    pose.nod = -50;
    pose.legs[0] = {8 * wave(p, 2), 10, 0};
    pose.legs[1] = {-8 * wave(p, 2), 10, 0};
    return pose;
  }

  // A swimmer under a sheet of water, with a mask, a tank when deep, and
  // bubbles rising now and then.
  Cel underwater(const Pose& pose, float p, bool deep) const {
    // The order gives the depth: the tank behind the body, the mask on the face, then the
    // half-transparent water over the whole swimmer, and the bubbles on top.
    Joints joints;
    Cel figure = figure_.place(View::side, Outfit::swimsuit, pose, &joints);
    const float s = figure_.scale();
    Cel cel;
    if (deep) cel.push_back(place_at(prop("tank", tank_shape()), joints.neck, pose.turn));
    cel.insert(cel.end(), figure.begin(), figure.end());
    // The head's middle is 9 from the neck along the torso. An angle of 0 points up; at a quarter
    // turn the sine is 1 and the cosine 0, so the head lies to the right of the neck.
    const Point head = {joints.neck.x + std::sin(joints.torso_angle) * 9 * s, joints.neck.y - std::cos(joints.torso_angle) * 9 * s};
    // The mask follows both the body's turn and the nod: the flat swimmer gives 90 - 90 - 50 + 45
    // = -5, the deep diver at 125 gives 30.
    cel.push_back(place_at(prop("mask", mask_shape()), head, pose.turn - 90 + pose.nod + 45));
    cel.push_back(place_at(prop(deep ? "deep-water" : "shallow-water", water_patch_shape(92, 40, deep ? 0.55 : 0.4)),
                           {joints.hip.x, joints.hip.y + (deep ? 6 : 2) * s}));
    // The bubbles rise twice while p goes from 0 to 1: at p 0.25 and again at 0.75, rise is 0.5
    // and they are 8 * s up. They are hidden from 0.8 on, so their jump back to the start isn't
    // seen.
    const float rise = std::fmod(p * 2, 1.0f);
    cel.push_back(place_at(prop("bubbles", bubbles_shape()), {head.x + 4 * s, head.y - 4 * s - 16 * rise * s}, 0, rise < 0.8f));
    return cel;
  }

  // A board under both feet, tilting with the figure, on a strip of water.
  Cel board_under(const Joints& joints, const std::string& name, const PropShelf::Shape& shape, float p, float tilt) const {
    const float s = figure_.scale();
    // The board goes 2 * s below the lower foot, since the larger y is the lower one. With feet at
    // 30 and 34 and a scale of 1, the board is at 36 and the water at 42.
    const Point middle{(joints.feet[0].x + joints.feet[1].x) / 2, std::max(joints.feet[0].y, joints.feet[1].y) + 2 * s};
    // The water comes before the board, so the board floats on it. This piece is also what
    // water_of finds for the board rides.
    return {place_at(prop("water-wide", water_patch_shape(90, 22, 0.9)), {middle.x, middle.y + 6 * s}),
            place_at(prop(name, shape), middle, tilt + 2 * wave(p))};
  }

  Cel on_board(const Pose& pose, const std::string& name, const PropShelf::Shape& shape, float p) const {
    Joints joints;
    // The figure has to be placed before the board, because the board's position comes from its
    // feet, but it is added after the board to stand in front of it.
    Cel figure = figure_.place(View::side, Outfit::swimsuit, pose, &joints);
    Cel cel = board_under(joints, name, shape, p, pose.turn);
    cel.insert(cel.end(), figure.begin(), figure.end());
    return cel;
  }

  const Figure& figure_;
  PropShelf& props_;
};

// Who may use what (the rides a level can offer each kind).
bool rides_rolling(const std::string& kind) { return kind != "girl" && kind != "boy"; }
// Lists the kinds that are kept out, so a kind added to the table gets the aquapark unless it is
// named here too. As it stands, seven of the eleven kinds ride.
bool rides_aquapark(const std::string& kind) {
  static const std::set<std::string> not_allowed = {"afroteen", "woman", "sportsman", "indus"};
  return not_allowed.count(kind) == 0;
}
// Exactly the kinds that rides_rolling turns away; both rules name them separately and need the
// same change.
bool plays_on_playground(const std::string& kind) { return kind == "girl" || kind == "boy"; }

// Three drawings that play over a customer while it changes: a shirt, a
// pair of shorts and a hat thrown up over the cloakroom's curtain.
void write_undressing(const ContentFolder& folder, PropShelf& props) {
  const PropShelf::Shape shirt{24, 20, 12, 10, [](Canvas& canvas) {
                                 canvas.fill_rounded(5, 2, 14, 17, 3, palette::sea);
                                 canvas.fill_rounded(0, 2, 24, 7, 3, palette::sea);
                                 canvas.fill_circle(12, 2.5, 3, palette::white);
                               }};
  const PropShelf::Shape shorts{20, 16, 10, 8, [](Canvas& canvas) {
                                  canvas.fill_rounded(1, 1, 18, 6, 2, palette::coral);
                                  canvas.fill_rounded(1, 4, 8, 11, 2, palette::coral);
                                  canvas.fill_rounded(11, 4, 8, 11, 2, palette::coral);
                                }};
  const PropShelf::Shape hat{26, 14, 13, 8, [](Canvas& canvas) {
                               canvas.fill_rounded(0, 7, 26, 5, 2.5, palette::sand_dark);
                               canvas.fill_rounded(6, 1, 14, 9, 4, palette::sand);
                               canvas.fill_rounded(6, 6, 14, 2.5, 1, palette::coral);
                             }};
  // Runs parallel to the names below. The position is also the file's number: 0 is the shirt, 1
  // the shorts and 2 the hat.
  const PropShelf::Shape* clothes[] = {&shirt, &shorts, &hat};
  const char* names[] = {"shirt", "shorts", "hat"};
  // The garments don't belong to one kind, so the height of the feet comes from a figure with the
  // default build and look.
  const float feet = Figure("adult", Build{}, Look{}).ground().y;
  for (int n = 0; n < 3; ++n) {
    // This reference is still used after the next get, so the shelf must keep earlier pieces in
    // place when it adds one.
    const CutoutPiece& piece = props.get(std::string("undressing-") + names[n], 1, *clothes[n]);
    const CutoutPiece& puff = props.get("undressing-puff", 1, bubbles_shape());
    CutoutAnimation animation;
    for (int i = 0; i < 18; ++i) {
      // Runs from 0 to 17/18 and never reaches 1, so the last frame doesn't repeat the first one's
      // full turn.
      const float t = static_cast<float>(i) / 18;
      // Up over the head in an arc, turning, and down again; the customer's
      // position is at its feet.
      const Point at{-8 + 22 * t, -40 - feet - 34 * std::sin(t * static_cast<float>(M_PI))};
      animation.cels.push_back(
          {place_at(puff, {-4, -30 - feet}, 0, t < 0.3f), place_at(piece, at, 360 * t * (n == 1 ? -1 : 1))});
    }
    write_cutout_animation(folder, std::string(subjects_folder) + "undressing-" + std::to_string(n) + ".a3d", animation);
  }
}

}  // namespace

void generate_customers(const ContentFolder& folder) {
  // One shelf serves all the kinds. Cel functions ask it for props while they are being drawn, so
  // its pieces are written at the very end, after the last take and the undressing animations.
  PropShelf props("ride");
  for (const Kind& kind : customer_kinds()) {
    // The figure and the takes live for one round of the loop, and the collected cel functions
    // refer to both, so write_takes has to be called within the same round.
    const Figure figure(kind.name, kind.build, kind.look);
    const CustomerTakes takes(figure, props);
    std::vector<Take> all = takes.everyday(std::string(kind.name) == "woman");
    // The takes are moved out of a temporary list. That is possible because their functions refer
    // to the CustomerTakes object and not to the list.
    for (Take& take : takes.bathing()) all.push_back(std::move(take));
    if (rides_rolling(kind.name))
      for (Take& take : takes.rolling()) all.push_back(std::move(take));
    if (rides_aquapark(kind.name)) all.push_back(takes.aquapark());
    if (plays_on_playground(kind.name)) all.push_back(takes.playground());
    write_takes(folder, kind.name, all, kind.build.scale, kind.as_animations, figure.ground());
    // The animations refer to the figure's cut-out pieces, so these are written along with them;
    // kinds written as picture sheets don't need them.
    if (kind.as_animations) write_pieces(folder, figure.pieces());
  }
  write_undressing(folder, props);
  write_pieces(folder, props.pieces());
}

// Draws one standing figure into a larger frame and copies the part around its head, enlarged,
// into a square of the given size. Throws when the name isn't in the table.
std::unique_ptr<Canvas> draw_customer_portrait(const std::string& kind_name, int size) {
  for (const Kind& kind : customer_kinds()) {
    if (kind.name != kind_name) continue;
    const Figure figure(kind.name, kind.build, kind.look);
    Joints joints;
    constexpr int frame_size = 200;
    const auto frame = draw_cel(figure.place(View::front, Outfit::swimsuit, stand_pose(0), &joints), frame_size,
                                frame_size);
    // A box of about two and a half heads, the neck a little below its middle.
    const double head = kind.build.head * kind.build.scale;
    // The box follows the scaled head, so children and adults fill the portrait alike. A head of
    // 22 at 0.75 is 16.5, which makes the box 42.9; a portrait of 100 is then enlarged about 2.33
    // times.
    const double box = head * 2.6;
    const double scale = size / box;
    auto portrait = std::make_unique<Canvas>(size, size);
    cairo_t* cr = portrait->cr();
    cairo_scale(cr, scale, scale);
    // The canvas is already scaled, so these offsets are in figure units. The figure's origin is
    // in the middle of the frame; taking off half the frame and the neck's position brings the
    // neck to (box / 2, box * 0.6), which is (50, 60) in a portrait of 100.
    portrait->paint(*frame, box / 2 - frame_size / 2.0 - joints.neck.x, box * 0.6 - frame_size / 2.0 - joints.neck.y);
    return portrait;
  }
  throw std::logic_error("no customer kind \"" + kind_name + "\"");
}

}  // namespace contentgen
