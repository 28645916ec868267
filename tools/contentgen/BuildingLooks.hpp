#pragma once

#include <vector>

#include "SceneryAnimation.hpp"

namespace contentgen {

// Every building's look as the beach shows it ("buildings/<id>", and
// "buildings/<id>-<look>" for a building of several looks), so that other
// pictures of a building draw the same object.
std::vector<SceneryPiece> building_looks();

}  // namespace contentgen
