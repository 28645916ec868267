/*
 * Supplies the poses and small props that characters share, and writes their takes to the content
 * folder. The pose functions turn a phase into joint values through wave(), so a cycle closes
 * smoothly when it repeats. write_takes samples each take's cel function at even phases, shifts
 * every cel to its anchor and writes either an animation with its sound script or a picture sheet.
 * The prop shapes hand back a size together with a function that draws them.
 */
#include "CharacterTakes.hpp"

#include <cairo.h>

#include <cmath>

#include "Canvas.hpp"
#include "ContentFolder.hpp"

namespace contentgen {

namespace {

// The cel with its anchor moved to the origin.
Cel moved(Cel cel, Point anchor) {
  for (Placement& placed : cel) {
    placed.x -= anchor.x;
    placed.y -= anchor.y;
  }
  return cel;
}

}  // namespace

// With a whole number for times, phases 0 and 1 give the same value, which a looping take needs.
float wave(float phase, float times) { return std::sin(phase * times * 2 * static_cast<float>(M_PI)); }

Pose walk_pose(View view, float phase) {
  // c runs a quarter cycle ahead of s, which makes it the cosine of the same angle.
  const float s = wave(phase), c = wave(phase + 0.25f);
  Pose pose;
  pose.y = -1.2f * std::abs(s);
  if (view == View::front || view == View::back) {
    // Each leg has its own half of the cycle: at phase 0.25 the first gets 3.5 and the second 0,
    // and at 0.75 the reverse.
    pose.legs[0] = {2, 0, 3.5f * std::max(0.0f, s)};
    pose.legs[1] = {2, 0, 3.5f * std::max(0.0f, -s)};
    pose.arms[0] = {7 + 5 * s, 10, 0};
    pose.arms[1] = {7 - 5 * s, 10, 0};
    return pose;
  }
  const float amplitude = view == View::side ? 28 : 20;
  pose.lean = 4;
  // The extra 22 peaks while the leg passes the middle of its swing from the positive to the
  // negative side: at phase 0.5, s is 0 and the value is 30. The second leg does so at phase 0.
  pose.legs[0] = {amplitude * s, 8 + 22 * std::max(0.0f, -c), 0};
  pose.legs[1] = {-amplitude * s, 8 + 22 * std::max(0.0f, c), 0};
  pose.arms[0] = {-amplitude * 0.8f * s, 18, 0};
  pose.arms[1] = {amplitude * 0.8f * s, 18, 0};
  return pose;
}

Pose stand_pose(float phase) {
  Pose pose;
  pose.y = 0.5f * wave(phase);
  pose.arms[0] = {6 + wave(phase), 8, 0};
  pose.arms[1] = {4 - wave(phase), 8, 0};
  pose.legs[0] = {4, 0, 0};
  pose.legs[1] = {-3, 0, 0};
  return pose;
}

void write_takes(const ContentFolder& folder, const std::string& character, const std::vector<Take>& takes,
                 float scale, bool as_animations, Point ground) {
  for (const Take& take : takes) {
    const Point anchor = take.anchor.value_or(ground);
    CutoutAnimation animation;
    // Moving the anchor to the origin pushes the picture off centre, so the frame grows by twice
    // the shift. A width of 64 at scale 1 with anchor x = -5 spans -27 to 37 and needs 74.
    animation.width = static_cast<int>(std::lround(take.width * scale + 2 * std::abs(anchor.x)));
    animation.height = static_cast<int>(std::lround(take.height * scale + 2 * std::abs(anchor.y)));
    // The phase stops short of 1, as that would repeat the first picture: 12 frames end at 11/12.
    for (int i = 0; i < take.frames; ++i)
      animation.cels.push_back(moved(take.cel(static_cast<float>(i) / static_cast<float>(take.frames)), anchor));
    const std::string path = std::string(subjects_folder) + character + "-" + take.file_id;
    if (as_animations)
      write_cutout_animation(folder, path + ".a3d", animation, take.sound_script);
    else
      write_cutout_sheet(folder, path + ".png", animation);
  }
}

void write_pieces(const ContentFolder& folder, const std::vector<const CutoutPiece*>& pieces) {
  write_cutout_pieces(folder, subjects_folder, pieces);
}

PropShelf::Shape water_patch_shape(float width, float height, double alpha) {
  // Captures by copy, because the drawing runs after this function has returned.
  return {width, height, width / 2, height / 2, [=](Canvas& canvas) {
            cairo_t* cr = canvas.cr();
            cairo_save(cr);
            cairo_translate(cr, width / 2, height / 2);
            cairo_scale(cr, width / 2 - 1, height / 2 - 1);
            cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
            // Undoes the scaling before the stroke, so the outline is evenly 1.5 wide on an
            // ellipse; the path keeps its shape.
            cairo_restore(cr);
            canvas.set(palette::sea.with_alpha(alpha));
            cairo_fill_preserve(cr);
            canvas.set(palette::foam.with_alpha(0.9));
            cairo_set_line_width(cr, 1.5);
            cairo_stroke(cr);
          }};
}

PropShelf::Shape bubbles_shape() {
  return {14, 22, 7, 22, [](Canvas& canvas) {
            cairo_t* cr = canvas.cr();
            const double bubbles[][3] = {{7, 17, 3}, {4, 9, 2.2}, {9, 3.5, 1.8}};
            for (const auto& b : bubbles) {
              cairo_new_sub_path(cr);
              cairo_arc(cr, b[0], b[1], b[2], 0, 2 * M_PI);
            }
            canvas.set(palette::foam.with_alpha(0.5));
            cairo_fill_preserve(cr);
            canvas.set(palette::white);
            cairo_set_line_width(cr, 0.8);
            cairo_stroke(cr);
          }};
}

}  // namespace contentgen
