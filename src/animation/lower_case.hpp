#pragma once

#include <string>

namespace corva::kite::a3d {

// The text lower-cased character by character with the global locale: how
// texture and sound names compare without regard to letter case.
std::string lower_case(std::string text);

}  // namespace corva::kite::a3d
