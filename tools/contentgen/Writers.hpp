#pragma once

#include <string>
#include <vector>

#include "QuadAnimation.hpp"

namespace contentgen {

class Canvas;
class ContentFolder;
class Synth;

void write_picture(const ContentFolder& folder, const std::string& path, const Canvas& picture);
// The ".a3d" file of the quads; their textures are written by the caller
// beside it.
void write_animation(const ContentFolder& folder, const std::string& path, const std::vector<Quad>& quads,
                     const std::vector<NamedPoint>& points = {});
// A strip of equally sized frames side by side, with its "_anim.dat" frame table.
void write_frame_strip(const ContentFolder& folder, const std::string& path, const std::vector<Canvas*>& frames);
// What a frame's rectangle in the frame table takes of the frame: all of it,
// or the part that is drawn, with a transparent pixel round it, so that the
// box of the frame on the screen is what it shows (a figure's own box, not
// the frame's, which reaches as far below the feet as above them).
enum class FrameRects { whole, drawn };
// The same laid out in rows of at most columns frames, for long animations.
void write_frame_grid(const ContentFolder& folder, const std::string& path, const std::vector<Canvas*>& frames,
                      int columns, FrameRects rects = FrameRects::whole);
// A 16-bit mono ".wav" file whose loudest sample reaches peak (0 to 1).
void write_sound(const ContentFolder& folder, const std::string& path, const Synth& synth, double peak);

// One texture and one quad showing it whole at (x, y): the common case of a
// picture that an animation file places.
void write_still_animation(const ContentFolder& folder, const std::string& path, const Canvas& picture, float x,
                           float y);

}  // namespace contentgen
