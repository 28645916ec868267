#pragma once

#include <string>
#include <vector>

namespace corva::tidewell::core {

// Appends the names (no folder) of the entries that match the wildcard
// pattern, files and folders alike, in the order the search delivers them:
// from the mounted archives when any entry there matches, else from the disk.
// Names whose base name is empty or holds a "." ("." and "..", "a.b.xml")
// are left out. Answers the result of closing the search (1), or -1 with the
// list untouched when nothing matches.
int list_directory(const std::string& pattern, std::vector<std::string>& names);

}  // namespace corva::tidewell::core
