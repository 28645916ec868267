#pragma once

#include <string>

namespace corva::tidewell::core {

// The text lower-cased character by character with the locale of the
// system's default locale identifier: how folder and file names become
// group, level and beach ids.
std::string lower_case(std::string text);

}  // namespace corva::tidewell::core
