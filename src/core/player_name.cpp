#include "core/player_name.hpp"

namespace corva::tidewell::core {

namespace {

// A space, a tab, and the no-break space of windows-1252 and windows-1251.
constexpr std::string_view blanks = " \t\xA0";

}  // namespace

std::string shown_player_name(std::string_view name) {
  const std::size_t first = name.find_first_not_of(blanks);
  if (first == std::string_view::npos) return {};
  return std::string(name.substr(first, name.find_last_not_of(blanks) - first + 1));
}

}  // namespace corva::tidewell::core
