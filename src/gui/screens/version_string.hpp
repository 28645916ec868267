#pragma once

#include <string>

namespace corva::tidewell {

// "1.0.0.20(1228)": the product version with the build in brackets.
std::string version_string();

}  // namespace corva::tidewell
