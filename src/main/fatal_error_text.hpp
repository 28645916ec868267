#pragma once

#include <string>

namespace corva::tidewell {

// The text of the box that ends the game after an error: a first line in the
// player's words saying what happened and what to do, then the technical
// detail (the error's type and text), then where the log file is. An error
// whose text has several lines already begins with the player's line ("The
// game's files are damaged: packages/xml.pak. Please reinstall the game."),
// which is kept as given; any other gets a general one.
std::string fatal_error_text(const std::string& error_text, const std::string& type_name,
                             const std::string& log_file);

}  // namespace corva::tidewell
