#pragma once

#include <string>

namespace corva::kite::a3d {

class Animation;

// What makes a loaded animation unsafe to evaluate or draw: an index outside
// its list (mesh and morph indices, frame keys, map frames), a track that a
// controller evaluates without keys, a camera track without keys, or a
// controller in the list of a part it cannot drive. The first found, in
// words with its place ("object 2 \"box\", mesh: index 9 of 4 vertices");
// empty when there is none.
std::string animation_problem(const Animation& animation);

}  // namespace corva::kite::a3d
