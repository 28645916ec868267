// The picture buttons of a building's items on the level: each item on a
// light round badge, and the rim laid over it while the cursor is on it.
#include <cairo.h>

#include <cmath>
#include <string>

#include "Canvas.hpp"
#include "ContentFolder.hpp"
#include "ItemPictures.hpp"
#include "Palette.hpp"
#include "Writers.hpp"
#include "generators.hpp"

namespace contentgen {

namespace {

constexpr int button_size = 40;
constexpr double item_box = 64;
constexpr double item_scale = 0.5;
const std::string folder_path = "data/Gui/BuildingItems/";

// The offers of the sample beaches' buildings that go by their name.
const char* const named_items[] = {"rubber-ring", "matrass",       "diving",   "deep-diving", "surfing",
                                   "ski",         "wind-surfing",  "parachute", "playground", "mineral-water",
                                   "juice",       "sandwich",      "ice-cream", "cocktail",   "aquapark"};

void circle(Canvas& canvas, double radius) {
  cairo_new_path(canvas.cr());
  cairo_arc(canvas.cr(), button_size / 2.0, button_size / 2.0, radius, 0, 2 * M_PI);
}

// The badge under the item: it tells the buttons from the scenery.
void badge(Canvas& canvas) {
  circle(canvas, button_size / 2.0 - 1.5);
  canvas.set(palette::foam.with_alpha(0.92));
  cairo_fill_preserve(canvas.cr());
  canvas.set(palette::navy_light);
  cairo_set_line_width(canvas.cr(), 1.2);
  cairo_stroke(canvas.cr());
}

template <class Draw>
void write_button(const ContentFolder& folder, const std::string& name, Draw draw) {
  Canvas canvas(button_size, button_size);
  badge(canvas);
  const double offset = (button_size - item_box * item_scale) / 2;
  cairo_save(canvas.cr());
  cairo_translate(canvas.cr(), offset, offset);
  cairo_scale(canvas.cr(), item_scale, item_scale);
  draw(canvas);
  cairo_restore(canvas.cr());
  write_picture(folder, folder_path + name + ".png", canvas);
}

// A sunny ring over the badge's edge, clear inside so the item shows through.
void write_hover_rim(const ContentFolder& folder) {
  Canvas canvas(button_size, button_size);
  circle(canvas, button_size / 2.0 - 2.5);
  canvas.set(palette::sun);
  cairo_set_line_width(canvas.cr(), 3.0);
  cairo_stroke(canvas.cr());
  circle(canvas, button_size / 2.0 - 0.75);
  canvas.set(palette::navy);
  cairo_set_line_width(canvas.cr(), 1.0);
  cairo_stroke(canvas.cr());
  write_picture(folder, folder_path + "button-background.png", canvas);
}

}  // namespace

void generate_building_items(const ContentFolder& folder) {
  for (const char* name : named_items)
    write_button(folder, name, [name](Canvas& canvas) { draw_item(canvas, name); });
  for (const char* kind : {"souvenir", "toy"})
    for (const std::string& good : shop_goods(kind))
      write_button(folder, good, [&good](Canvas& canvas) { draw_shop_good(canvas, good); });
  write_hover_rim(folder);
}

}  // namespace contentgen
