#pragma once

#include "Palette.hpp"

namespace contentgen {

class Canvas;

// Small drawing steps that the characters' pieces and the items share: flat
// fills with a thin dark edge, as the whole cast is drawn.

// Adds an ellipse to the canvas's current path.
void ellipse_path(Canvas& canvas, double cx, double cy, double rx, double ry);
// Fills the current path, then draws its edge, and clears the path.
void fill_with_edge(Canvas& canvas, const Rgba& fill, const Rgba& edge, double edge_width);
// Strokes the current path as a band of the colour inside a slightly wider
// band of the edge colour, and clears the path.
void stroke_with_edge(Canvas& canvas, double width, const Rgba& colour, const Rgba& edge, double edge_width);

}  // namespace contentgen
