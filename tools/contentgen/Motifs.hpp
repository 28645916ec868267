#pragma once

#include <string>
#include <utility>
#include <vector>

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
// The beaches' landmarks: a wooden hut under its roof, 64 wide and 70 high,
// its left at x and its foot at y; the striped lighthouse with its lamp lit,
// 132 high, its middle at x and its foot at y; a log whose top-left is (x, y).
void draw_beach_hut(Canvas& canvas, double x, double y, const Rgba& roof);
void draw_lighthouse(Canvas& canvas, double x, double y);
void draw_driftwood(Canvas& canvas, double x, double y);
// A beach as its card on the campaign map shows it, on a canvas of 424 x 306
// whose sand begins at shore: Driftwood Cove's hut, palm and driftwood, or
// Lantern Bay's lighthouse, palm and hut.
void draw_beach_scene(Canvas& canvas, const std::string& beach, double shore);
// A flat polygon through the corners, in order.
void fill_polygon(Canvas& canvas, const std::vector<std::pair<double, double>>& corners, const Rgba& colour);
// A white curl of foam, a band of wavelength-long crests across the canvas.
void draw_foam_line(Canvas& canvas, double y, double wavelength, double thickness, const Rgba& colour);

}  // namespace contentgen
