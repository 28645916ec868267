#pragma once

#include <string>
#include <string_view>

namespace corva::tidewell::core {

// The kinds of levels, as the level files name them in "kind".
enum LevelKind : int { level_normal = 0, level_search = 1 };

// The kind named exactly so (case matters); any other name, the empty one
// included, raises std::runtime_error.
LevelKind level_kind_type_of(std::string_view name);
// The kind's name; a value outside the kinds raises std::runtime_error.
std::string name_of(LevelKind kind);

}  // namespace corva::tidewell::core
