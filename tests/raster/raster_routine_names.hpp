#pragma once

// The routine every slot must hold, derived from the naming rule: RasterTri, the
// format (32 or 16 for a routine that serves both formats of its size), then the
// feature letters T A V G L, or 0.

#include <string>

#include "engine/rasteriser/Rasteriser.hpp"

namespace raster_test {

// The routine's name for a slot of the table.
std::string RoutineNameOfSlot(int slot);
// The routine of that name; null for an unknown name.
Kite::RasterFunc RoutineNamed(const std::string& name);
// The format code of a slot's block.
std::int32_t FormatOfSlot(int slot);

}  // namespace raster_test
