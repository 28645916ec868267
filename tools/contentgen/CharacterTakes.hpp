#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "Figure.hpp"
#include "PropShelf.hpp"

namespace contentgen {

class ContentFolder;

// The folder of every character animation, under the data folder.
inline constexpr const char* subjects_folder = "data/Gui/Subjects/";

// One animation file of a character: its name after "<character>-", its
// length in frames (15 a second), its frame size for a picture sheet (adult
// pixels; children scale it) and the picture of each moment of the cycle
// (phase from 0 to 1).
struct Take {
  std::string file_id;
  int frames = 12;
  float width = 64;
  float height = 96;
  std::function<Cel(float phase)> cel;
  std::string sound_script = {};  // timed sounds of an ".a3d" take
  // The point of the picture that stands on the character's position, as
  // the cels place pieces (from the frame's centre, in drawn pixels); none:
  // the character's ground, where its feet touch the sand. The game draws
  // the origin of every frame at the position, and the paths and the depth
  // order use that point, so the takes are written with it at the origin.
  std::optional<Point> anchor = {};
};

// The five drawn directions of a walk and the view each shows; the other
// three are these mirrored.
struct Heading {
  const char* name;
  View view;
};
inline constexpr Heading drawn_headings[] = {{"up", View::back},
                                             {"down", View::front},
                                             {"right", View::side},
                                             {"up-right", View::back_quarter},
                                             {"down-right", View::front_quarter}};

// A walking step at phase 0 to 1 seen from the view: legs and arms swing
// opposite, the body bobs twice a cycle.
Pose walk_pose(View view, float phase);
// A breath while standing with the arms relaxed.
Pose stand_pose(float phase);
float wave(float phase, float times = 1);  // sin of the phase's angle

// Writes the takes of a character as ".a3d" files (then its pieces beside
// them) or as picture sheets, under "data/Gui/Subjects/<character>-<id>",
// each moved so that its anchor (ground when it has none) is the origin; a
// sheet's frames grow to keep the whole picture about the moved centre.
void write_takes(const ContentFolder& folder, const std::string& character, const std::vector<Take>& takes,
                 float scale, bool as_animations, Point ground);
// Writes the pieces of figures and props that ".a3d" takes placed.
void write_pieces(const ContentFolder& folder, const std::vector<const CutoutPiece*>& pieces);

// Shapes shared by several characters' props.
PropShelf::Shape water_patch_shape(float width, float height, double alpha);
PropShelf::Shape bubbles_shape();

}  // namespace contentgen
