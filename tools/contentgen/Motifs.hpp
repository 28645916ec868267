#pragma once

#include "Palette.hpp"

namespace contentgen {

class Canvas;

// The drawings that several pictures share, so that every screen shows the
// same beach in the same hand.

// Sky, sun, sea and sand across the whole canvas; the sea meets the sky at
// horizon and the sand begins at shore (both y in pixels).
void draw_beach(Canvas& canvas, double horizon, double shore);
// A palm whose trunk stands at (x, y) and leans by lean pixels at the top.
void draw_palm(Canvas& canvas, double x, double y, double height, double lean);
void draw_starfish(Canvas& canvas, double cx, double cy, double radius, double angle, const Rgba& colour);
// A puffy cloud centred at (cx, cy).
void draw_cloud(Canvas& canvas, double cx, double cy, double width);
// The game's name as its title art: coral letters outlined in navy, centred
// on x with the baseline at y.
void draw_title(Canvas& canvas, double x, double y, double size);
// The glyphs of buttons, centred at (cx, cy), about 26 pixels across;
// restart is a circular arrow, the glyph of starting a level again.
enum class Icon { play, options, exit, check, plus, minus, star, restart };
void draw_icon(Canvas& canvas, Icon icon, double cx, double cy, const Rgba& colour);
// A white curl of foam, a band of wavelength-long crests across the canvas.
void draw_foam_line(Canvas& canvas, double y, double wavelength, double thickness, const Rgba& colour);

}  // namespace contentgen
