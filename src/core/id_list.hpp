#pragma once

#include <string>
#include <vector>

namespace corva::tidewell::core {

// The ids of a game-data id list ("food, tower,,robot"): the text is cut at
// every comma and every blank, both dropped, and empty pieces are dropped;
// nothing else is trimmed (a tab stays part of an id). Order is kept.
std::vector<std::string> split_id_list(const std::string& text);

}  // namespace corva::tidewell::core
