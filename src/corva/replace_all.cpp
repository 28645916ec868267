/*
 * Edits the string in place, resuming just past each insertion, so replacing "a" with "aa"
 * terminates.
 */
#include "corva/replace_all.hpp"

namespace corva {

void replace_all(std::string& text, std::string_view from, std::string_view to) {
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
}

}  // namespace corva
