#pragma once

#include <string>

namespace corva::tidewell::gui {

// The address an Internet shortcut file names: the text after "URL=" on its
// first such line, a CR before the line end dropped; empty when the file
// cannot be read or names none.
std::string read_survey_address(const std::string& file);

}  // namespace corva::tidewell::gui
