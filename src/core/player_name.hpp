#pragma once

#include <string>
#include <string_view>

namespace corva::tidewell::core {

// A player's name as it is shown and compared: without the blanks (spaces,
// tabs, no-break spaces of the ANSI code page) at its ends. A stored profile
// keeps the bytes it was saved with; only what is shown and compared is
// trimmed, so that players saved with blanks around their names still load
// and keep their campaigns.
std::string shown_player_name(std::string_view name);

}  // namespace corva::tidewell::core
