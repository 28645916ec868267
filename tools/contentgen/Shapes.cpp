/*
 * Adds ellipses to cairo paths and paints finished paths with an edge. The caller builds the path
 * first, and both painting functions use it twice and leave it empty.
 */
#include "Shapes.hpp"

#include <cairo.h>

#include <cmath>

#include "Canvas.hpp"

namespace contentgen {

void ellipse_path(Canvas& canvas, double cx, double cy, double rx, double ry) {
  cairo_t* cr = canvas.cr();
  cairo_new_sub_path(cr);
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  cairo_scale(cr, rx, ry);
  cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
  // Restored before any stroke, so that the scaling shapes the path but not the line width.
  cairo_restore(cr);
}

void fill_with_edge(Canvas& canvas, const Rgba& fill, const Rgba& edge, double edge_width) {
  cairo_t* cr = canvas.cr();
  canvas.set(fill);
  // Keeps the path for the edge, which is centred on the outline and covers half its width of the
  // fill.
  cairo_fill_preserve(cr);
  canvas.set(edge);
  cairo_set_line_width(cr, edge_width);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_stroke(cr);
}

void stroke_with_edge(Canvas& canvas, double width, const Rgba& colour, const Rgba& edge, double edge_width) {
  cairo_t* cr = canvas.cr();
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  canvas.set(edge);
  // Width 4 with edge 1.5 gives a band of 7 underneath, showing 1.5 on each side.
  cairo_set_line_width(cr, width + 2 * edge_width);
  cairo_stroke_preserve(cr);
  canvas.set(colour);
  cairo_set_line_width(cr, width);
  cairo_stroke(cr);
}

}  // namespace contentgen
