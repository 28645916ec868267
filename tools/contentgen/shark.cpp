// The shark: a fin cutting the water with its body dark below, a fright
// that makes it thrash, and a leap with a splash you can hear.
#include <cairo.h>

#include <cmath>

#include "Canvas.hpp"
#include "Shapes.hpp"
#include "CharacterTakes.hpp"
#include "ContentFolder.hpp"
#include "Synth.hpp"
#include "Writers.hpp"
#include "generators.hpp"

namespace contentgen {

namespace {

const Rgba shark_grey = palette::navy_light.mix(palette::grey, 0.45);

void edge_and_fill(Canvas& canvas, const Rgba& colour) {
  fill_with_edge(canvas, colour, palette::navy.with_alpha(0.8), 1.2);
}

// The body from the side, nose to the right, hung from the root of its tail.
PropShelf::Shape body_shape(double alpha) {
  return {86, 32, 4, 16, [alpha](Canvas& canvas) {
            cairo_t* cr = canvas.cr();
            cairo_move_to(cr, 4, 16);
            cairo_curve_to(cr, 24, 2, 60, 2, 84, 14);
            cairo_curve_to(cr, 70, 26, 30, 30, 4, 16);
            edge_and_fill(canvas, shark_grey.with_alpha(alpha));
            cairo_move_to(cr, 30, 22);
            cairo_curve_to(cr, 50, 28, 70, 22, 82, 16);
            cairo_curve_to(cr, 60, 20, 45, 22, 30, 22);
            canvas.set(palette::white.with_alpha(alpha));
            cairo_fill(cr);
            if (alpha > 0.9) {
              canvas.fill_circle(70, 12, 1.8, palette::navy);
              for (int i = 0; i < 3; ++i) {
                cairo_move_to(cr, 56 - i * 4, 12);
                cairo_line_to(cr, 54 - i * 4, 18);
              }
              canvas.set(palette::navy.with_alpha(0.6));
              cairo_set_line_width(cr, 1);
              cairo_stroke(cr);
            }
          }};
}

// The forked tail, hung from its root at the right.
PropShelf::Shape tail_shape(double alpha) {
  return {22, 30, 20, 15, [alpha](Canvas& canvas) {
            cairo_t* cr = canvas.cr();
            cairo_move_to(cr, 21, 15);
            cairo_line_to(cr, 2, 1);
            cairo_curve_to(cr, 8, 10, 8, 20, 4, 29);
            cairo_close_path(cr);
            edge_and_fill(canvas, shark_grey.with_alpha(alpha));
          }};
}

// The dorsal fin, standing on its base's middle.
PropShelf::Shape fin_shape() {
  return {24, 24, 12, 22, [](Canvas& canvas) {
            cairo_t* cr = canvas.cr();
            cairo_move_to(cr, 2, 22);
            cairo_curve_to(cr, 8, 14, 10, 6, 8, 1);
            cairo_curve_to(cr, 16, 8, 20, 16, 22, 22);
            cairo_close_path(cr);
            edge_and_fill(canvas, shark_grey);
          }};
}

// The wake the fin leaves: a foam V opening backwards.
PropShelf::Shape wake_shape() {
  return {48, 14, 44, 7, [](Canvas& canvas) {
            cairo_t* cr = canvas.cr();
            cairo_move_to(cr, 2, 2);
            cairo_line_to(cr, 44, 7);
            cairo_line_to(cr, 2, 12);
            cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
            canvas.set(palette::foam.with_alpha(0.9));
            cairo_set_line_width(cr, 2.2);
            cairo_stroke(cr);
          }};
}

class SharkTakes {
 public:
  explicit SharkTakes(PropShelf& props) : props_(props) {}

  // The shark's position is the middle of its waterline: where the fin cuts
  // the surface while it swims, the line of water it rears or leaps from.
  static constexpr Point swimming_waterline{0, 2};
  static constexpr Point surface{0, 24};

  // The shark under the water: its body dim, the fin above and its wake.
  Take move() const {
    return {"move-right", 16, 128, 64, [this](float p) {
              const float wag = 14 * wave(p);
              const Point root{-34, 6 + wave(p)};
              return Cel{place_at(piece("tail-under", tail_shape(0.45)), root, wag),
                         place_at(piece("body-under", body_shape(0.45)), root, -wag * 0.2f),
                         place_at(piece("wake", wake_shape()), {14, 2 + wave(p)}),
                         place_at(piece("fin", fin_shape()), {12, 2 + wave(p)}, 3 * wave(p))};
            }};
  }

  // Frightened: the shark rears towards the back and thrashes its tail.
  Take fear() const {
    return {"fear-up-right", 16, 128, 64, [this](float p) {
              const float thrash = 30 * wave(p, 2), tilt = -18 + 6 * wave(p);
              const Point root{-30, 14};
              return Cel{place_at(piece("tail", tail_shape(1)), root, tilt + thrash),
                         place_at(piece("body", body_shape(1)), root, tilt),
                         place_at(piece("drops", splash_drops()), {-30, 20}, 0, wave(p, 2) > 0),
                         place_at(piece("water-line", water_patch_shape(120, 16, 0.8)), surface)};
            }, {}, surface};
  }

  // A leap out of the water and back in, towards the player.
  Take jump() const {
    return {"jump-down", 20, 128, 64, [this](float p) {
              const float arc = std::sin(p * static_cast<float>(M_PI));
              const float angle = -35 + 70 * p;
              const Point root{-36 + 30 * p, 20 - 26 * arc};
              return Cel{place_at(piece("water-line", water_patch_shape(120, 16, 0.8)), surface),
                         place_at(piece("tail", tail_shape(1)), root, angle + 10 * wave(p, 2)),
                         place_at(piece("body", body_shape(1)), root, angle),
                         place_at(piece("drops", splash_drops()), {-30, 18}, 0, p < 0.25f),
                         place_at(piece("drops", splash_drops()), {24, 18}, 0, p > 0.75f)};
            }, {}, surface};
  }

 private:
  static PropShelf::Shape splash_drops() {
    return {40, 20, 20, 18, [](Canvas& canvas) {
              const double drops[][3] = {{6, 12, 3}, {14, 5, 2.4}, {22, 3, 2.6}, {30, 7, 2.4}, {36, 14, 2.6}};
              for (const auto& d : drops) canvas.fill_circle(d[0], d[1], d[2], palette::foam);
            }};
  }

  const CutoutPiece& piece(const std::string& name, const PropShelf::Shape& shape) const {
    return props_.get(name, 1, shape);
  }

  PropShelf& props_;
};

// A sound script for the leap: a splash as it breaks the surface.
const char* const jump_sounds = R"(  sound_script {
    version 3
    record 3
    stream current
    looped false
    sound shark-splash {
      start 0.1
    }
  }
)";

void write_splash(const ContentFolder& folder) {
  Synth synth(22050, 0.8);
  synth.surf(0, 0.8, 0.9, 7);
  synth.glide(0, 320, 120, 0.25, 0.4);
  write_sound(folder, std::string(subjects_folder) + "shark-splash.wav", synth, 0.8);
}

}  // namespace

void generate_shark(const ContentFolder& folder) {
  PropShelf props("shark");
  const SharkTakes takes(props);
  Take jump = takes.jump();
  jump.sound_script = jump_sounds;
  write_takes(folder, "shark", {takes.move(), takes.fear(), jump}, 1, true, SharkTakes::swimming_waterline);
  write_splash(folder);
  write_pieces(folder, props.pieces());
}

}  // namespace contentgen
