// The cleaning robot: a small round machine on two spinning brushes, with
// an antenna and a lamp; its face shows which way it goes.
#include <cairo.h>

#include <cmath>

#include "Canvas.hpp"
#include "Shapes.hpp"
#include "CharacterTakes.hpp"
#include "generators.hpp"

namespace contentgen {

namespace {

// Builds the robot from small cutouts and poses them for each moment of its takes. Every part is a
// shape fetched by name from a shared PropShelf, and RobotTakes::robot places the parts together
// into one Cel. takes() wraps that in functions that turn a take's phase p into bob, rock, spin
// and lamp. The shelf is asked for a piece only when such a function runs, so the takes are
// written first and the shelf's pieces after them.
void edged(Canvas& canvas, const Rgba& colour, double width = 1.2) {
  fill_with_edge(canvas, colour, palette::navy, width);
}

// The round shell; where its face sits (-1 left .. 1 right, or none from
// behind) tells the direction.
PropShelf::Shape shell_shape(View view) {
  // The drawing function keeps its own copy of view, since it can be called after shell_shape has
  // returned.
  return {44, 40, 22, 38, [view](Canvas& canvas) {
            cairo_t* cr = canvas.cr();
            cairo_new_path(cr);
            cairo_arc(cr, 22, 22, 19, M_PI, 2 * M_PI);
            cairo_line_to(cr, 41, 34);
            cairo_curve_to(cr, 41, 38, 38, 38, 36, 38);
            cairo_line_to(cr, 8, 38);
            cairo_curve_to(cr, 6, 38, 3, 38, 3, 34);
            cairo_close_path(cr);
            edged(canvas, palette::sea_light);
            canvas.fill_rounded(3.5, 28, 37, 4, 1, palette::coral);
            const bool face = view == View::front || view == View::front_quarter || view == View::side;
            // The visor slides right as the robot turns. From the front it spans 12 to 32 with
            // eyes at 17 and 27; from the side it is 12 wide, starts at 24, and a gap of 0 puts
            // both eyes on x 34, so they show as one. From behind the value goes unused.
            const double middle = view == View::front ? 22 : view == View::front_quarter ? 28 : 34;
            if (face) {
              cairo_new_path(cr);
              canvas.rounded_rect(middle - 10, 10, view == View::side ? 12 : 20, 11, 4);
              edged(canvas, palette::navy_light, 1);
              const double gap = view == View::side ? 0 : 5;
              for (const double x : {middle - gap, middle + gap}) {
                canvas.fill_circle(x, 15.5, 2.6, palette::sea_light.mix(palette::white, 0.5));
                canvas.fill_circle(x + 0.8, 14.7, 0.9, palette::white);
              }
            } else {
              const double shift = view == View::back_quarter ? -6 : 0;
              for (int i = 0; i < 3; ++i) canvas.fill_rounded(14 + shift, 10 + i * 5, 16, 2, 1, palette::sea_deep);
            }
          }};
}

PropShelf::Shape brush_shape() {
  return {14, 14, 7, 7, [](Canvas& canvas) {
            cairo_t* cr = canvas.cr();
            cairo_arc(cr, 7, 7, 6, 0, 2 * M_PI);
            edged(canvas, palette::sun, 1);
            // A plain disc would look the same at every angle; the cross makes the spin visible.
            // It repeats after each quarter turn.
            cairo_move_to(cr, 1.5, 7);
            cairo_line_to(cr, 12.5, 7);
            cairo_move_to(cr, 7, 1.5);
            cairo_line_to(cr, 7, 12.5);
            canvas.set(palette::wood_dark);
            cairo_set_line_width(cr, 1.4);
            cairo_stroke(cr);
          }};
}

PropShelf::Shape antenna_shape() {
  return {8, 16, 4, 15, [](Canvas& canvas) {
            canvas.fill_rounded(3.2, 3, 1.6, 13, 0.8, palette::navy);
            canvas.fill_circle(4, 3.5, 3, palette::coral);
          }};
}

PropShelf::Shape lamp_shape() {
  return {10, 10, 5, 5, [](Canvas& canvas) {
            canvas.fill_circle(5, 5, 4.5, palette::sun.with_alpha(0.5));
            canvas.fill_circle(5, 5, 2.5, palette::sun);
          }};
}

// The suction hose reaching down to the sand, hung from the shell.
PropShelf::Shape hose_shape() {
  // The nozzle ends 22 below the pivot at y 1. Tilted 20 degrees and let down by 6 in the cleaning
  // take, it reaches 6 + 22 * 0.94, about 26.7, right at the ground's 26. A change of length here
  // needs a matching change there.
  return {10, 24, 5, 1, [](Canvas& canvas) {
            canvas.fill_rounded(3, 0, 4, 20, 2, palette::navy_light);
            canvas.fill_rounded(0.5, 18, 9, 5, 2, palette::grey);
          }};
}

class RobotTakes {
 public:
  explicit RobotTakes(PropShelf& props) : props_(props) {}

  // Where the brushes touch the sand.
  static constexpr Point ground{0, 26};

  // The robot at rest, or moving: how far the brushes have turned, how the
  // shell rocks, whether the lamp is lit.
  Cel robot(View view, float bob, float rock, float spin, bool lamp, float antenna, const Cel& tools = {}) const {
    const bool from_front = view == View::front || view == View::back;
    const float wide = from_front ? 12 : 7;
    const float x_lamp = view == View::front ? 0 : view == View::front_quarter ? 6 : view == View::side ? 11 : -4;
    // Shell, antenna and lamp all hang from this point, so bob moves them together, while rock
    // tilts the shell alone. The brushes ignore both and stay on the sand.
    const Point base{0, 18 + bob};
    // The brushes (6 pixels round) roll on the ground.
    const float axle = ground.y - 6;
    Cel cel{place_at(piece("brush", brush_shape()), {-wide, axle}, spin),
            place_at(piece("brush", brush_shape()), {wide, axle}, -spin)};
    // Tools go in after the brushes and before the shell, so that the shell covers a hose's upper
    // end.
    cel.insert(cel.end(), tools.begin(), tools.end());
    cel.push_back(place_at(piece("antenna", antenna_shape()), {-6, base.y - 36}, antenna));
    // The shell's drawing differs by view, so each heading needs its own piece name; both brushes
    // share one.
    cel.push_back(place_at(piece(std::string("shell-") + heading_of(view), shell_shape(view)), base, rock));
    cel.push_back(place_at(piece("lamp", lamp_shape()), {x_lamp, base.y - 37}, 0, lamp));
    return cel;
  }

  std::vector<Take> takes() const {
    std::vector<Take> all;
    all.push_back({"stand-down-right", 16, 56, 56, [this](float p) {
                     return robot(View::front_quarter, 0.5f * wave(p), 0, 0, wave(p, 2) > 0, 10 * wave(p));
                   }});
    for (const Heading& heading : drawn_headings)
      all.push_back({std::string("move-") + heading.name, 12, 56, 56, [this, heading](float p) {
                       // The bob is never positive, so the shell only lifts from its resting
                       // height. A spin of 90 degrees per take brings the brush's cross back onto
                       // itself, which lets the take repeat without a jump.
                       return robot(heading.view, -std::abs(wave(p, 2)), 2 * wave(p), 90 * p, wave(p, 3) > 0,
                                    -12 + 4 * wave(p, 2));
                     }});
    all.push_back({"clean-down-right", 16, 56, 56, [this](float p) {
                     // The wave's negative half counts as zero: the hose rests drawn up for that
                     // stretch.
                     const float reach = std::max(0.0f, wave(p));
                     // Let down from under the shell, the nozzle touches the sand at full reach.
                     const Cel hose{place_at(piece("hose", hose_shape()), {10, 6 * reach}, -20)};
                     return robot(View::front_quarter, 0, 3 * reach, 180 * p, true, 20 * reach, hose);
                   }});
    all.push_back({"fake-down-right", 20, 56, 56, [this](float p) {
                     return robot(View::front_quarter, 0, 8 * wave(p), 0, wave(p, 4) > 0, 35 * wave(p, 2));
                   }});
    return all;
  }

 private:
  static const char* heading_of(View view) {
    for (const Heading& heading : drawn_headings)
      if (heading.view == view) return heading.name;
    return "";
  }

  const CutoutPiece& piece(const std::string& name, const PropShelf::Shape& shape) const {
    return props_.get(name, 1, shape);
  }

  PropShelf& props_;
};

}  // namespace

void generate_cleaning_robot(const ContentFolder& folder) {
  PropShelf props("cleaning-robot");
  // The take functions point back to this temporary RobotTakes, which lives until write_takes
  // returns. Keeping the takes any longer would need a named object.
  write_takes(folder, "cleaning-robot", RobotTakes(props).takes(), 1, true, RobotTakes::ground);
  write_pieces(folder, props.pieces());
}

}  // namespace contentgen
