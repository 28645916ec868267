#pragma once

#include <ostream>
#include <string>

namespace profileinfo {

// How far a profiles file could be read.
enum class ReadResult { whole, damaged, unreadable };

// Prints every player of the profiles file at path and the state of each
// player's campaign, one line each, read by the game's own reader:
//   <player>: money <M>, current beach <B>
//   <player>: beach <B> <open|locked|complete>
//   <player>: level <B> <L> <open|passed|locked>[ <completed|gold-time|result N>]
// (a player without a campaign gets "<player>: no campaign"). The file is
// read from a copy in a folder of its own, so that neither the reader's
// keeping aside of a damaged file nor the save the list makes when it goes
// touch it. A damaged file prints the players read before the damage.
ReadResult print_profiles(const std::string& path, std::ostream& out);

}  // namespace profileinfo
