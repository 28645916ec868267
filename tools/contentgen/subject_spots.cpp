// The spots on the sand under the walkers: the seller's shadow and the ring
// under a waiting customer that the cursor is on.

#include <cairo.h>

#include "Canvas.hpp"
#include "ContentFolder.hpp"
#include "Palette.hpp"
#include "SceneryAnimation.hpp"
#include "Shapes.hpp"
#include "Writers.hpp"
#include "generators.hpp"

namespace contentgen {

namespace {

const std::string folder_path = "data/Gui/Subjects/";

// The walker's position is where its feet touch the sand and the renderer
// centres the spot there.
void write_seller_shadow(const ContentFolder& folder) {
  constexpr int width = 56, height = 18;
  Canvas spot(width, height);
  ground_shadow(spot, width / 2.0, height / 2.0, width / 2.0 - 2, height / 2.0 - 2);
  write_picture(folder, folder_path + "seller-shadow.png", spot);
}

// A sunny ring, so that the customer the click would seat stands out.
void write_selection_spot(const ContentFolder& folder) {
  constexpr int width = 64, height = 24;
  Canvas spot(width, height);
  ellipse_path(spot, width / 2.0, height / 2.0, width / 2.0 - 3, height / 2.0 - 3);
  spot.set(palette::sun.with_alpha(0.45));
  cairo_fill_preserve(spot.cr());
  spot.set(palette::coral);
  cairo_set_line_width(spot.cr(), 2.5);
  cairo_stroke(spot.cr());
  write_picture(folder, folder_path + "selection-spot.png", spot);
}

}  // namespace

void generate_subject_spots(const ContentFolder& folder) {
  write_seller_shadow(folder);
  write_selection_spot(folder);
}

}  // namespace contentgen
