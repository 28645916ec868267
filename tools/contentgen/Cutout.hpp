#pragma once

#include <memory>
#include <string>
#include <vector>

namespace contentgen {

class Canvas;
class ContentFolder;

// One cut-out piece of a figure (a head, a thigh, a surfboard): a small
// picture hung from its pivot point. Pieces are drawn once and shared by
// every animation of their character.
struct CutoutPiece {
  std::string name;  // texture file name beside an animation file
  std::shared_ptr<const Canvas> picture;
  float pivot_x = 0;  // from the picture's top-left corner
  float pivot_y = 0;
};

// A piece placed in one frame: its pivot at (x, y) from the frame's centre,
// turned clockwise by angle radians about it.
struct Placement {
  const CutoutPiece* piece = nullptr;
  float x = 0;
  float y = 0;
  float angle = 0;
  bool shown = true;
};

// The pieces of one frame, back to front. Every frame of an animation places
// the same pieces in the same order, so that each becomes one keyed quad.
using Cel = std::vector<Placement>;

struct CutoutAnimation {
  int width = 0;  // frame size of the picture sheet
  int height = 0;
  std::vector<Cel> cels;  // 15 a second; the last flows into the first
};

// The ".a3d" of the animation: one quad per piece, keyed at every frame, its
// objects centred on (0, 0). The pieces' textures are written separately.
// A sound script (the description's "sound_script" block) adds timed sounds,
// written as the ".snd" file beside it.
void write_cutout_animation(const ContentFolder& folder, const std::string& path, const CutoutAnimation& animation,
                            const std::string& sound_script = {});
// The pieces' pictures into the folder (a path ending in "/").
void write_cutout_pieces(const ContentFolder& folder, const std::string& directory,
                         const std::vector<const CutoutPiece*>& pieces);
// The same animation drawn frame by frame into a grid picture with its
// "_anim.dat" table; the figure's centre is each frame's centre, and each
// frame's rectangle in the table is what is drawn of it.
void write_cutout_sheet(const ContentFolder& folder, const std::string& path, const CutoutAnimation& animation);
// One frame of it drawn as the sheet draws it.
std::unique_ptr<Canvas> draw_cel(const Cel& cel, int width, int height);

}  // namespace contentgen
