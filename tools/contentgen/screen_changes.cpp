// The transition between screens and the waiting animation shown while a
// screen loads in the background.
#include <cmath>

#include "Canvas.hpp"
#include "ContentFolder.hpp"
#include "Motifs.hpp"
#include "Writers.hpp"
#include "generators.hpp"

namespace contentgen {

namespace {

constexpr float change_time = 0.3f;
constexpr float turn_time = 1.6f;

// A full-screen veil of deep navy that fades in over the old screen and out
// again over the new one; the effect's tint can only darken it further.
void write_change_effect(const ContentFolder& folder) {
  Canvas navy(16, 16);
  navy.fill_all(palette::navy);
  write_picture(folder, "data/Gui/Effects/ChangeScreenEffect/veil.png", navy);
  Quad veil;
  veil.name = "veil";
  veil.texture = "veil.png";
  veil.width = 1024;
  veil.height = 768;
  veil.visibility = {{0, 0}, {change_time, 1}};
  write_animation(folder, "data/Gui/Effects/ChangeScreenEffect/animation.a3d", {veil});
}

// A starfish turning on a soft disc in the lower right corner.
void write_waiting_animation(const ContentFolder& folder) {
  const std::string base = "data/Gui/Effects/ChangeScreenLoading/";
  Canvas disc(128, 128);
  disc.fill_circle(64, 64, 62, palette::navy.with_alpha(0.35));
  disc.fill_circle(64, 64, 54, palette::white.with_alpha(0.85));
  write_picture(folder, base + "disc.png", disc);
  Canvas star(96, 96);
  draw_starfish(star, 48, 48, 40, 0, palette::coral);
  write_picture(folder, base + "starfish.png", star);

  Quad back{.name = "disc", .texture = "disc.png", .width = 128, .height = 128, .pivot_x = 64, .pivot_y = 64,
            .x = 944, .y = 688};
  back.scale = cycle(turn_time, {1.0f, 1.06f});
  Quad turning{.name = "starfish", .texture = "starfish.png", .width = 96, .height = 96, .pivot_x = 48,
               .pivot_y = 48, .x = 944, .y = 688};
  std::vector<float> angles;
  for (int i = 0; i < 8; ++i) angles.push_back(static_cast<float>(i * M_PI / 4));
  turning.angle = cycle(turn_time, angles);
  turning.angle.back().value = static_cast<float>(2 * M_PI);
  write_animation(folder, base + "animation.a3d", {back, turning});
}

}  // namespace

void generate_screen_changes(const ContentFolder& folder) {
  write_change_effect(folder);
  write_waiting_animation(folder);
}

}  // namespace contentgen
